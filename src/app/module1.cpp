#include "module1.h"

#include "frm_main.h"

namespace scribix::app::Module1 {

void Main(const platform::Desktop &desktop)
{
    Q_ASSERT(!mainWindow);
    mainWindow = new frmMain(desktop);
    mainWindow->show();
}

} // namespace scribix::app::Module1
