#include "picture_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the initialiser in the enclosing namespace, and
// rcc defines it in the global one: call it from outside corvane.
static void register_tile_pictures() { Q_INIT_RESOURCE(tile_pictures); }

namespace corvane {

void register_pictures() {
    static const bool registered = (register_tile_pictures(), true);
    (void)registered;
}

}  // namespace corvane
