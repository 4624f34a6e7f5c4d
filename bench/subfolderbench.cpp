// Times the sub-folder search (GetAllDir, which shows every folder it reads
// in the status bar, shortened to its width) over a tree of 1,885 folders
// named in Japanese, against the same tree named in Korean and in accented
// Latin, letters that code page 932 lacks.
//
//   subfolderbench [folder]   (defaults to /dev/shm when the machine has it)
//
// The three trees are searched in turn, seven rounds; each other tree's time
// is compared with the Japanese one of its round, and the median of those
// ratios is reported.

#include "bench/benchsupport.h"
#include "engine/getalldir.h"
#include "platform/linuxfilesystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavil;

namespace {

constexpr int kTop = 29;   // folders in the tree's root
constexpr int kInner = 64; // folders in each of them: 29 + 29 × 64 = 1,885

struct Tree {
    const char* name;
    QString stem; // eleven letters, then a number
    QString root;
    std::vector<double> times;
};

void makeTree(Tree& tree, const QString& under)
{
    tree.root = under + u'/' + QString::fromLatin1(tree.name);
    for (int i = 0; i < kTop; ++i) {
        const QString top = tree.root + u'/' + tree.stem + QStringLiteral("_%1").arg(i, 3, 10, QLatin1Char('0'));
        for (int k = 0; k < kInner; ++k) {
            const QString inner = top + u'/' + tree.stem + QStringLiteral("_%1").arg(k, 3, 10, QLatin1Char('0'));
            if (!QDir().mkpath(inner)) {
                std::fprintf(stderr, "can't make %s\n", qPrintable(inner));
                std::exit(1);
            }
        }
    }
}

double timeSearch(const Tree& tree, platform::FileSystem& fs)
{
    bench::NoopHost host;
    const double t0 = bench::now();
    const QStringList found = engine::GetAllDir(tree.root, fs, host);
    const double t = bench::now() - t0;
    if (found.size() != 1 + kTop + kTop * kInner) {
        std::fprintf(stderr, "%s: %lld folders found\n", tree.name, static_cast<long long>(found.size()));
        std::exit(1);
    }
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    struct stat st;
    const bool shm = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0;
    const QString under = argc > 1 ? QString::fromLocal8Bit(argv[1]) : shm ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir dir(under + QStringLiteral("/subfolderbench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder in %s\n", qPrintable(under));
        return 1;
    }
    std::vector<Tree> trees = {
        {"japanese", QStringLiteral(u"京都旅行の写真と思い出"), {}, {}},
        {"korean", QStringLiteral(u"경주여행의사진과추억들"), {}, {}},
        {"latin", QStringLiteral(u"Été à Zürich"), {}, {}},
    };
    for (Tree& tree : trees)
        makeTree(tree, dir.path());
    std::printf("subfolderbench: %d folders per tree in %s\n", kTop + kTop * kInner, qPrintable(dir.path()));

    platform::LinuxFileSystem fs;
    std::vector<std::vector<double>> ratios(trees.size());
    for (int round = 0; round < 7; ++round) {
        for (Tree& tree : trees)
            tree.times.push_back(timeSearch(tree, fs));
        for (size_t t = 1; t < trees.size(); ++t)
            ratios[t].push_back(trees[t].times.back() / trees[0].times.back());
    }
    bool met = true;
    std::printf("%-9s %8.3f s\n", trees[0].name, bench::median(trees[0].times));
    for (size_t t = 1; t < trees.size(); ++t) {
        const double ratio = bench::median(ratios[t]);
        met = met && ratio <= 1.5;
        std::printf("%-9s %8.3f s  against japanese %.2f%s\n", trees[t].name, bench::median(trees[t].times), ratio,
                    ratio <= 1.5 ? "" : "  (over 1.5)");
    }
    return met ? 0 : 3;
}
