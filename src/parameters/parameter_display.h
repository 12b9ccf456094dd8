#pragma once

namespace corvane {

class Program;

// Shows a good one-parameter reply (register Para_Index) in the parameter window.
void Show_One_Para(Program& program);
// Shows a good parameter-block reply (registers 0..108) in the parameter window.
void Show_All_Para(Program& program);

}  // namespace corvane
