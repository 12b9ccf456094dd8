#include "platform/views/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Chinese texts the program shows: the unset serial number's notice and its
// title, the Auto Scan's "Rewrite" column captions and one of its steps.
const char* const kChineseTexts[] = {"這是尚未寫入序號的模組式PID控制器", "注意", "步驟", "動作", "讀取", "結果",
                                     "讀取 ID 為 255 的控制器", "以 Baud 19200 將控制器 ID 設為 255"};

// Characters of `text` that `font` draws as an empty box.
QString missing_in(const QRawFont& font, const QString& text) {
    QString missing;
    for (const char32_t c : text.toUcs4())
        if (!font.supportsCharacter(c)) missing += QString::fromUcs4(&c, 1);
    return missing;
}

TEST(Fonts, TheMingFaceAskedForIsAChineseFaceThatHasEveryCharacter) {
    const QFont font = font_with_substitutes(kMingFontName, 9);
    EXPECT_TRUE(QFontInfo(font).family().startsWith("AR PL UMing")) << QFontInfo(font).family().toStdString();
    const QRawFont face = QRawFont::fromFont(font, QFontDatabase::TraditionalChinese);
    ASSERT_TRUE(face.isValid());
    for (const char* text : kChineseTexts) EXPECT_EQ(missing_in(face, QString::fromUtf8(text)), "") << text;
}

// A widget that asks for the family by name, and one that just uses the
// program's font (a message box), both draw the Chinese texts.
TEST(Fonts, ChineseTextsHaveGlyphsWhereverTheyAreShown) {
    install_font_substitutes();
    QFont by_name(QString::fromUtf8(kMingFontName), 9);
    const QFont fonts[] = {by_name, QApplication::font(), font_with_substitutes("DotumChe", 9.75)};
    for (const QFont& font : fonts) {
        SCOPED_TRACE(font.family().toStdString());
        const QFontMetrics metrics(font);
        for (const char* text : kChineseTexts)
            for (const char32_t c : QString::fromUtf8(text).toUcs4())
                EXPECT_TRUE(metrics.inFontUcs4(c)) << text << " U+" << std::hex << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace corvane
