/*
 * Loads the tile picture lists and the About and application images from Qt resources, calling
 * register_pictures before each load. All list pictures are decoded together on the first call to
 * picture and kept for the program's life. picture and picture_count both read the same list_files
 * table.
 */
#include "panel/views/picture_lists.h"

#include "picture_resources.h"

#include <array>
#include <vector>

namespace corvane {

namespace {

struct ListFiles {
    const char* prefix;
    int length;
};

// In the order of PictureList.
constexpr std::array<ListFiles, 5> list_files{
    {{"rpv", 23}, {"gpv", 23}, {"wker", 15}, {"outl", 2}, {"icon60", 11}}};

using LoadedLists = std::array<std::vector<QImage>, list_files.size()>;

// Loaded once on first use and never changed after: tiles repaint often
// and should not decode a PNG each time.
const LoadedLists& loaded_lists() {
    // A function-local static is initialised only once, even when first calls happen at the same
    // time. register_pictures runs before the load so that the resource paths resolve.
    static const LoadedLists lists = [] {
        register_pictures();
        LoadedLists loaded;
        for (std::size_t list = 0; list < list_files.size(); ++list)
            for (int index = 1; index <= list_files[list].length; ++index)
                loaded[list].emplace_back(QStringLiteral(":/pictures/%1_%2.png")
                                              .arg(QLatin1String(list_files[list].prefix))
                                              .arg(index, 2, 10, QLatin1Char('0')));
        return loaded;
    }();
    return lists;
}

}  // namespace

const QImage& picture(PictureList list, int index) {
    static const QImage none;
    const std::vector<QImage>& pictures = loaded_lists().at(static_cast<std::size_t>(list));
    // An index out of range returns a reference to a static null QImage, which stays valid for the
    // caller.
    if (index < 1 || index > static_cast<int>(pictures.size())) return none;
    return pictures[static_cast<std::size_t>(index - 1)];
}

int picture_count(PictureList list) { return list_files.at(static_cast<std::size_t>(list)).length; }

QIcon application_icon() {
    register_pictures();
    QIcon icon;
    // The icon is built anew on each call, with one file for each of the three sizes.
    for (int size : {32, 64, 128}) icon.addFile(QStringLiteral(":/pictures/app_icon_%1.png").arg(size), QSize(size, size));
    return icon;
}

const QImage& about_logo() {
    static const QImage logo = [] {
        register_pictures();
        return QImage(QStringLiteral(":/pictures/about_logo.png"));
    }();
    return logo;
}

QIcon about_icon() {
    register_pictures();
    return QIcon(QStringLiteral(":/pictures/about_icon.png"));
}

}  // namespace corvane
