#pragma once

// For a test row that needs a user without privileges (a file the user may not read or
// write means nothing to root). Run as root, it runs the current test function's
// current row again in a copy of the test executable as the user "nobody" (setpriv),
// takes over its verdict (fail with its output, or skip with its reason) and returns
// false: the caller returns at once. Run as any other user, it returns true: the caller
// runs the row itself.
//
//     if (!scribix::test::runsUnprivileged())
//         return;
namespace scribix::test {
bool runsUnprivileged();
}
