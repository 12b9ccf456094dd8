#include "platform/views/fonts.h"

#include <QStringList>

namespace corvane {
namespace {

// Traditional Chinese faces, the Ming ones first: AR PL UMing TW is what
// scripts/setup installs; the others are taken where they happen to be.
QStringList chinese_faces() {
    return {QStringLiteral("AR PL UMing TW"), QStringLiteral("AR PL UMing HK"), QStringLiteral("Noto Serif CJK TC"),
            QStringLiteral("Noto Sans CJK TC"), QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("Droid Sans Fallback")};
}

QStringList substitutes_for(const QString& family) {
    if (family == QString::fromUtf8(kMingFontName)) return chinese_faces();
    // DotumChe is rare outside Korean Windows; a monospace with wide glyph
    // coverage keeps the names in fixed cells as it would.
    QStringList faces{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono")};
    return faces + chinese_faces();
}

}  // namespace

QFont font_with_substitutes(const std::string& family, double size_pt) {
    const QString name = QString::fromStdString(family);
    QFont font;
    font.setFamilies(QStringList{name} + substitutes_for(name));
    font.setStyleHint(name == QString::fromUtf8(kMingFontName) ? QFont::Serif : QFont::Monospace);
    if (size_pt > 0) font.setPointSizeF(size_pt);
    return font;
}

void install_font_substitutes() {
    for (const char* family : {kMingFontName, "DotumChe"}) {
        const QString name = QString::fromUtf8(family);
        QFont::insertSubstitutions(name, substitutes_for(name));
    }
}

}  // namespace corvane
