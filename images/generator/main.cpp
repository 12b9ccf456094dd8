// Draws the tile pictures, the program icon and the About box's pictures
// into the folder named on the command line. The build runs it on the
// offscreen platform and embeds what it writes; nothing it makes is kept in
// the repository.

#include "about_pictures.h"
#include "app_icon.h"
#include "bars.h"
#include "digit_cells.h"
#include "icons.h"
#include "plates.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace corvane::pictures;

int main(int argc, char* argv[]) {
    // Fonts need a platform: offscreen when the build environment has none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    const LedColour red{{0xff, 0x6a, 0x55}, {0xf0, 0x1c, 0x10}};
    const LedColour green{{0x9c, 0xff, 0x9a}, {0x18, 0xe0, 0x3a}};
    const PictureSet families[] = {digit_cells("rpv", red), digit_cells("gpv", green), status_plates(),
                                   output_bars(),           panel_icons(),             application_icons(),
                                   about_pictures()};
    for (const PictureSet& family : families)
        for (const NamedPicture& picture : family) {
            const QString path = folder.filePath(QString::fromStdString(picture.file_name));
            if (!picture.image.save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    return 0;
}
