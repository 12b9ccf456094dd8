#include "parameters/parameter_display.h"

namespace corvane {

// The parameter fields come with the parameter window; until then a
// parameter reply has nowhere to go.
void Show_One_Para(Program&) {}
void Show_All_Para(Program&) {}

}  // namespace corvane
