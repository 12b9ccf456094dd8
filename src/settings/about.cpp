#include "settings/about.h"

#include "console/program.h"

namespace corvane {

About::About(Program& program) : program_(program) {}

void About::Form_Load() {}

}  // namespace corvane
