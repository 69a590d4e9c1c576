/*
 * Checks a store of named values that ignores case in names, leaves out values equal to their
 * default and can be turned into bytes and back. Reads pass the default again, since a value left
 * out can only be answered from it. Loading yields either a bag equal to the saved one or nothing.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QImage>

#include "widgets/PropertyBag.h"

namespace {

using widgets::PropertyBag;

TEST(PropertyBag, NamesMatchWithoutCaseAndDefaultsAreNotKept) {
    PropertyBag bag;
    bag.write(u"ToolTipTitle", QStringLiteral("Level 2"));
    EXPECT_EQ(bag.readString(u"Tooltiptitle"), QStringLiteral("Level 2"));
    EXPECT_TRUE(bag.contains(u"TOOLTIPTITLE"));

    bag.write(u"Style", 3, 3);
    bag.write(u"Enabled", true, true);
    bag.write(u"Caption", QString(), QString());
    EXPECT_FALSE(bag.contains(u"Style"));
    EXPECT_EQ(bag.readInt(u"Style", 3), 3);
    EXPECT_TRUE(bag.readBool(u"enabled", true));

    // A later write under another spelling replaces the value in place; writing the default
    // drops an earlier stored value.
    bag.write(u"style", 7, 3);
    bag.write(u"STYLE", 8, 3);
    EXPECT_EQ(bag.count(), 2);
    // The entry keeps its place in the order but takes the spelling of the latest write.
    EXPECT_EQ(bag.names(), (QStringList{"ToolTipTitle", "STYLE"}));
    bag.write(u"Style", 3, 3);
    EXPECT_FALSE(bag.contains(u"style"));

    // Colours keep their bits, system colours included; a value of the wrong kind reads as the
    // default.
    bag.write(u"BackColor", QVariant::fromValue<uint32_t>(0x8000000Fu));
    // The value is above the largest int, so it reads as a negative number; the cast back shows
    // that its bits are unchanged.
    EXPECT_EQ(static_cast<uint32_t>(bag.readInt(u"backcolor", 0)), 0x8000000Fu);
    bag.write(u"IconSize", QStringLiteral("big"));
    EXPECT_EQ(bag.readInt(u"IconSize", 16), 16);
}

TEST(PropertyBag, SavedBytesComeBackAndDamageIsRefused) {
    PropertyBag bag;
    bag.write(u"Font", QFont("Verdana", 8));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(10, 20, 30));
    bag.write(u"Icon", icon);
    bag.write(u"Value", true, false);
    bag.write(u"Interval", 250, 0);

    const QByteArray bytes = bag.save();
    const auto back = PropertyBag::load(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, bag);
    EXPECT_EQ(back->read(u"font").value<QFont>().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(back->read(u"icon").value<QImage>().pixelColor(3, 3), QColor(10, 20, 30));
    EXPECT_EQ(back->names(), bag.names());

    // Bytes cut short and bytes with one too many are both refused, so the length has to match
    // exactly.
    EXPECT_FALSE(PropertyBag::load(bytes.left(bytes.size() - 3)));
    EXPECT_FALSE(PropertyBag::load(bytes + "x"));
    EXPECT_FALSE(PropertyBag::load(QByteArray()));
    EXPECT_FALSE(PropertyBag::load(QByteArray("\x50\x42\x41\x47\x00\x01\xff\xff\xff\xff", 10)));
    // An empty bag still saves to bytes that load, unlike the empty array refused above.
    EXPECT_TRUE(PropertyBag::load(PropertyBag().save()));
}

}  // namespace
