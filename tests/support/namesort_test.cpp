/*
 * Checks sortNamesIgnoringCase, which orders names without regard to letter case and breaks ties
 * between names that differ only in case by one fixed order. The tests cover small lists, big
 * lists split across threads, thread starts that fail, and lists whose leading part is already
 * sorted. The optional second argument is how many leading names are already in order. The
 * optional third is a starter that receives a std::thread to fill and the body to run, and returns
 * 0 or an errno value.
 */
#include "support/namesort.h"

#include "tests/common/qtprint.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <thread>
#include <utility>
#include <random>

using namespace Qt::Literals::StringLiterals;
using tavil::support::sortNamesIgnoringCase;

TEST(NameSort, IgnoresLetterCaseAndKeepsOneOrderForNamesThatDifferOnlyInIt)
{
    struct Case {
        const char* why;
        QStringList in;
        QStringList sorted;
    };
    // 0xDCE9 is a lone low surrogate, the form a byte that is not UTF-8 takes inside a name.
    const QString cafRaw = u"caf"_s + QChar(char16_t(0xDCE9));
    const Case cases[] = {
        {"ascii letters", {u"b"_s, u"a"_s, u"B"_s, u"A"_s}, {u"A"_s, u"a"_s, u"B"_s, u"b"_s}},
        {"case does not decide between words", {u"Zebra"_s, u"apple"_s, u"Mango"_s}, {u"apple"_s, u"Mango"_s, u"Zebra"_s}},
        {"accented letters", {u"été"_s, u"Émile"_s, u"eta"_s}, {u"eta"_s, u"Émile"_s, u"été"_s}},
        {"full-width letters", {u"Ｂ"_s, u"ａ"_s}, {u"ａ"_s, u"Ｂ"_s}},
        {"a byte that is not UTF-8 comes after the letters", {cafRaw, u"cafe"_s}, {u"cafe"_s, cafRaw}},
        {"one name", {u"x"_s}, {u"x"_s}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QStringList names = c.in;
        sortNamesIgnoringCase(names);
        EXPECT_EQ(names, c.sorted);
    }
}

// A folder big enough to be sorted on several threads must come out as one
// sort of the whole would have it.
TEST(NameSort, BigListSortedInPartsEqualsOneSort)
{
    static const char16_t* const kStems[] = {u"IMG_", u"img_", u"Photo ", u"photo ", u"été-", u"Été-"};
    // A fixed seed builds the same list on every run, so a failure can be reproduced.
    std::mt19937 random(2003);
    QStringList names;
    // With six stems and numbers below 20000, the 40000 names hold many duplicates and many pairs
    // that differ only in case, which is where the tie-break matters.
    for (int i = 0; i < 40000; ++i)
        names.append(QString::fromUtf16(kStems[random() % 6]) + QString::number(random() % 20000));
    QStringList expected = names;
    // The reference order compares without case first, then uses QString's exact < for ties.
    // "IMG_1" and "img_1" therefore always land in one order, and the threaded sort must match it
    // name for name.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });

    sortNamesIgnoringCase(names);

    ASSERT_EQ(names.size(), expected.size());
    // Comparing with == keeps a failure from printing two 40000-name lists.
    EXPECT_TRUE(names == expected);
}

// Where the system starts none or only some of the sort's threads (the
// user's task limit, a container's pids limit), their shares are folded and
// sorted on the calling thread: the program goes on, and the order is the
// threaded one.
TEST(NameSort, BigListSortedAlikeWhereThreadsCannotStart)
{
    std::mt19937 random(1885);
    QStringList names;
    for (int i = 0; i < 40000; ++i)
        names.append((random() % 2 ? u"IMG_"_s : u"img_"_s) + QString::number(random() % 30000));
    QStringList threaded = names;
    sortNamesIgnoringCase(threaded);

    const struct {
        const char* why;
        int startsAllowed;
        qsizetype alreadySorted;
    } cases[] = {
        {"no thread starts", 0, 0},
        {"only the first starts", 1, 0},
        {"none starts for names added to a sorted list", 0, 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QStringList sorted = names;
        // In the third case the first 20000 names are sorted beforehand and passed as already
        // sorted, so only the rest goes through the starter.
        if (c.alreadySorted > 0) {
            QStringList head = sorted.mid(0, c.alreadySorted);
            sortNamesIgnoringCase(head);
            sorted = head + sorted.mid(c.alreadySorted);
        }
        int starts = 0;
        // The starter starts real threads for the first startsAllowed calls and returns EAGAIN
        // after that, as a system at its task limit would. The result must still equal the
        // ordinary threaded sort.
        sortNamesIgnoringCase(sorted, c.alreadySorted, [&](std::thread* thread, std::function<void()> body) {
            if (starts++ >= c.startsAllowed)
                return EAGAIN;
            *thread = std::thread(std::move(body));
            return 0;
        });
        // With a single core the sort need not ask for threads at all. So the count of attempts is
        // checked only on more than one core, where exceeding startsAllowed proves that a refused
        // start was met.
        if (std::thread::hardware_concurrency() > 1) {
            EXPECT_GT(starts, c.startsAllowed);
        }
        EXPECT_TRUE(sorted == threaded);
    }
}

// Names added to a list already in order are sorted and merged in among the
// others, small additions and big ones (sorted on several threads) alike.
TEST(NameSort, NamesAddedToASortedListComeOutAsOneSort)
{
    std::mt19937 random(1962);
    // Each call draws from the shared generator, so held and added names differ. The stems mix
    // case, full-width and accented letters.
    const auto someNames = [&random](int n) {
        static const char16_t* const kStems[] = {u"IMG_", u"img_", u"Ｂ", u"été-", u"Été-", u"z"};
        QStringList names;
        for (int i = 0; i < n; ++i)
            names.append(QString::fromUtf16(kStems[random() % 6]) + QString::number(random() % 5000));
        return names;
    };
    const struct {
        const char* why;
        int held;
        int added;
    } cases[] = {
        {"a few added to many", 30000, 3},
        {"many added to a few", 2, 30000},
        {"added to none", 0, 50},
        {"none added", 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QStringList names = someNames(c.held);
        sortNamesIgnoringCase(names);
        const QStringList added = someNames(c.added);
        QStringList expected = names + added;
        sortNamesIgnoringCase(expected);

        const qsizetype held = names.size();
        names += added;
        // held marks how many leading names are already in order. The cases cover nothing held and
        // nothing added.
        sortNamesIgnoringCase(names, held);
        ASSERT_EQ(names.size(), expected.size());
        EXPECT_TRUE(names == expected);
    }
}
