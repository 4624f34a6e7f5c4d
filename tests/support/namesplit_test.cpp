/*
 * Checks that GetDotPos, GetBaseName and GetExtName split a name at its last dot, searching the
 * whole string, folder separators included.
 */
#include "support/namesplit.h"

#include <gtest/gtest.h>

#include <QString>

using namespace Qt::Literals::StringLiterals;
using namespace tavil::support;

namespace {

TEST(Module1Split, LastDotDecides)
{
    struct Case {
        QString name;
        // 1-based: 12 in "archive.tar.gz" is the second dot, and 0 means there is no dot.
        int dotPos;
        QString base;
        QString ext;
    };
    const Case cases[] = {
        {u"readme"_s, 0, u"readme"_s, u""_s},
        {u"archive.tar.gz"_s, 12, u"archive.tar"_s, u"gz"_s},
        {u".profile"_s, 1, u""_s, u"profile"_s},
        {u"name."_s, 5, u"name"_s, u""_s},
        {u"/my.dir/file"_s, 4, u"/my"_s, u"dir/file"_s},
        {u"写真 2003.jpg"_s, 8, u"写真 2003"_s, u"jpg"_s},
        {u""_s, 0, u""_s, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(Module1::GetDotPos(c.name), c.dotPos);
        EXPECT_EQ(Module1::GetBaseName(c.name), c.base);
        EXPECT_EQ(Module1::GetExtName(c.name), c.ext);
    }
}

} // namespace
