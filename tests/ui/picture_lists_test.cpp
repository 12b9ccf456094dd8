#include "panel/views/picture_lists.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <vector>

namespace corvane {
namespace {

constexpr PictureList all_lists[] = {PictureList::RPV, PictureList::GPV, PictureList::WkEr, PictureList::Outl,
                                     PictureList::Icons60};
constexpr PictureList digit_lists[] = {PictureList::RPV, PictureList::GPV};
constexpr int blank_cell = 21;
constexpr int second_blank_cell = 23;
constexpr int minus_cell = 22;

// Pictures of a list with the same size, as a range of indexes.
struct PictureRun {
    PictureList list;
    int first;
    int last;
    QSize size;
};

const PictureRun runs[] = {
    {PictureList::RPV, 1, 23, {64, 80}},   {PictureList::GPV, 1, 23, {64, 80}},    {PictureList::WkEr, 1, 15, {384, 80}},
    {PictureList::Outl, 1, 2, {384, 80}},  {PictureList::Icons60, 1, 7, {60, 60}}, {PictureList::Icons60, 8, 11, {59, 59}},
};

TEST(PictureLists, EveryPictureLoadsOpaqueAtItsSize) {
    for (const PictureRun& run : runs) {
        EXPECT_GE(picture_count(run.list), run.last);
        for (int index = run.first; index <= run.last; ++index) {
            SCOPED_TRACE(testing::Message() << "list " << static_cast<int>(run.list) << " index " << index);
            const QImage& image = picture(run.list, index);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), run.size);
            EXPECT_FALSE(image.hasAlphaChannel());
        }
    }
    EXPECT_EQ(picture_count(PictureList::Icons60), 11);
}

TEST(PictureLists, IndexOutsideTheListGivesANullPicture) {
    for (PictureList list : all_lists) {
        SCOPED_TRACE(static_cast<int>(list));
        for (int index : {-1, 0, picture_count(list) + 1, 1000}) EXPECT_TRUE(picture(list, index).isNull()) << index;
    }
}

// Only the two blank digit cells may repeat a picture: anything else that
// repeats is a picture the generator drew twice or saved under a wrong number.
TEST(PictureLists, PicturesOfAListDifferExceptTheBlankCells) {
    for (PictureList list : all_lists) {
        const bool digits = list == PictureList::RPV || list == PictureList::GPV;
        for (int a = 1; a <= picture_count(list); ++a)
            for (int b = a + 1; b <= picture_count(list); ++b) {
                const bool blanks = digits && a == blank_cell && b == second_blank_cell;
                EXPECT_EQ(picture(list, a) == picture(list, b), blanks)
                    << "list " << static_cast<int>(list) << ": " << a << " and " << b;
            }
    }
    EXPECT_EQ(picture(PictureList::RPV, blank_cell), picture(PictureList::GPV, blank_cell));
}

// The first column in which two pictures of one size differ, or their
// width when they are the same.
int first_differing_column(const QImage& a, const QImage& b) {
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) return x;
    return a.width();
}

// Cells 11 to 20 are cells 1 to 10 with the decimal point lit. The point
// sits in the right quarter of the cell, beside the digit, which must look
// the same with and without it.
TEST(PictureLists, LitDecimalPointChangesOnlyTheRightEdge) {
    constexpr int right_quarter = 48;
    for (PictureList list : digit_lists)
        for (int digit = 1; digit <= 10; ++digit) {
            SCOPED_TRACE(testing::Message() << "list " << static_cast<int>(list) << " cell " << digit);
            const QImage& plain = picture(list, digit);
            const QImage& pointed = picture(list, digit + 10);
            const int column = first_differing_column(plain, pointed);
            EXPECT_LT(column, plain.width());
            EXPECT_GE(column, right_quarter);
        }
}

int pixels_where(const QImage& image, bool (*test)(const QColor&)) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

bool red(const QColor& c) { return c.red() > 180 && c.green() < 120 && c.blue() < 120; }
bool green(const QColor& c) { return c.green() > 180 && c.red() < 160 && c.blue() < 160; }

TEST(PictureLists, LitSegmentsShowTheListsColourAndBlankCellsNone) {
    struct Colouring {
        PictureList list;
        bool (*own)(const QColor&);
        bool (*other)(const QColor&);
    };
    for (const Colouring& colouring : {Colouring{PictureList::RPV, red, green}, Colouring{PictureList::GPV, green, red}}) {
        std::vector<int> lit_cells{minus_cell};
        for (int index = 1; index <= 20; ++index) lit_cells.push_back(index);
        for (int index : lit_cells) {
            SCOPED_TRACE(testing::Message() << "list " << static_cast<int>(colouring.list) << " cell " << index);
            const QImage& cell = picture(colouring.list, index);
            EXPECT_GT(pixels_where(cell, colouring.own), 20);
            EXPECT_EQ(pixels_where(cell, colouring.other), 0);
        }
        const QImage& blank = picture(colouring.list, blank_cell);
        EXPECT_EQ(pixels_where(blank, red) + pixels_where(blank, green), 0);
    }
}

// Dark segments and dots are light grey: the middle segment of a blank cell
// and of a 0, and the decimal point of a cell without it lit.
TEST(PictureLists, UnlitSegmentsAndDotsAreLightGrey) {
    const QPoint middle_segment{26, 40};
    const QPoint decimal_point{56, 70};
    struct Spot {
        int cell;
        QPoint at;
    };
    const Spot spots[] = {{blank_cell, middle_segment}, {10, middle_segment}, {blank_cell, decimal_point},
                          {3, decimal_point}};
    for (PictureList list : digit_lists)
        for (const Spot& spot : spots) {
            SCOPED_TRACE(testing::Message() << "list " << static_cast<int>(list) << " cell " << spot.cell << " at "
                                            << spot.at.x() << "," << spot.at.y());
            const QColor c = picture(list, spot.cell).pixelColor(spot.at);
            EXPECT_GE(std::min({c.red(), c.green(), c.blue()}), 0xa0);
            EXPECT_LE(std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}), 8);
        }
}

TEST(PictureLists, ApplicationIconHasTheUsualSizes) {
    const QIcon icon = application_icon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(64, 64)));
}

}  // namespace
}  // namespace corvane
