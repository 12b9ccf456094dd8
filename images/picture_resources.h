#pragma once

namespace corvane {

// Registers the embedded tile pictures (":/pictures/...") if the linker has
// not already done so; cheap to call again.
void register_pictures();

}  // namespace corvane
