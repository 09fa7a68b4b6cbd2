// Word count of a large text against memchr over the same text's bytes, looking for a
// byte that is not there so that it reads all of them: the fastest plain scan there
// is. Both are measured in the same run, so that the ratio holds on a busy machine.
// Also reports how much memory the count takes beyond the text itself.
//
//   scribix_bench_wordcount           100 MB of text, 7 runs each
//   scribix_bench_wordcount --quick   1 MB, 1 run: checks that it runs, nothing more

#include "format/word_count.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Lines of words of one to nine letters, single and now and then double spaces, CRLF
// line breaks and a blank line here and there: what a long plain-text file holds.
QString makeText(qsizetype size)
{
    QString text;
    text.reserve(size);
    std::mt19937 random(1011);
    std::uniform_int_distribution<int> wordLength(1, 9), letter(0, 25), oneIn(0, 19);
    qsizetype lineLength = 0;
    while (text.size() < size) {
        for (int i = wordLength(random); i > 0; --i)
            text += QChar(u'a' + letter(random));
        lineLength += 10;
        if (lineLength > 70) {
            text += QStringLiteral("\r\n");
            if (oneIn(random) == 0)
                text += QStringLiteral("\r\n");
            lineLength = 0;
        } else {
            text += oneIn(random) == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
        }
    }
    text.truncate(size);
    return text;
}

// The peak resident memory so far, in bytes.
long long peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    }
    return 0;
}

double medianMilliseconds(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const qsizetype size = quick ? qsizetype(1) << 20 : qsizetype(100) << 20;
    const int runs = quick ? 1 : 7;

    const QString text = makeText(size);
    const QStringView view(text);
    const char16_t *chars = view.utf16();

    qsizetype words = 0;
    const void *found = nullptr;
    const long long peakBefore = peakResidentBytes();
    const double count = medianMilliseconds(runs, [&] { words = scribix::format::wordCount(view); });
    const long long extraBytes = peakResidentBytes() - peakBefore;
    // Text never holds the byte 0x01: neither byte of any character in it is 1.
    const double scan
        = medianMilliseconds(runs, [&] { found = std::memchr(chars, 1, text.size() * sizeof(char16_t)); });

    std::printf("text: %lld characters (%lld MB as UTF-16)\n", static_cast<long long>(text.size()),
        static_cast<long long>(text.size() * sizeof(char16_t) >> 20));
    std::printf("measure: word count, %lld words\n", static_cast<long long>(words));
    std::printf("median: %.2f ms over %d runs\n", count, runs);
    std::printf("baseline: memchr over the same bytes%s, median %.2f ms\n", found ? " (stopped early!)" : "", scan);
    std::printf("ratio: %.2f\n", scan > 0 ? count / scan : 0.0);
    std::printf("memory beyond the text during the count: %lld KB\n", extraBytes / 1024);
    return 0;
}
