#include "font/layout_table.h"

namespace mojikit {

const std::array<LayoutRun, 18> kLayoutTable = {{
    {108, 11},   // row 1 cell 1 to row 2 cell 14; row 2 cells 15-25
    {8, 8},      // row 2 cells 26-33; 34-41
    {7, 11},     // row 2 cells 42-48; 49-59
    {15, 7},     // row 2 cells 60-74; 75-81
    {8, 4},      // row 2 cells 82-89; 90-93
    {1, 15},     // row 2 cell 94; row 3 cells 1-15
    {10, 7},     // row 3 cells 16-25; 26-32
    {26, 6},     // row 3 cells 33-58; 59-64
    {26, 4},     // row 3 cells 65-90; 91-94
    {83, 11},    // row 4 cells 1-83; 84-94
    {86, 8},     // row 5 cells 1-86; 87-94
    {24, 8},     // row 6 cells 1-24; 25-32
    {24, 38},    // row 6 cells 33-56; 57-94
    {33, 15},    // row 7 cells 1-33; 34-48
    {33, 13},    // row 7 cells 49-81; 82-94
    {32, 720},   // row 8 cells 1-32; row 8 cell 33 to row 15 cell 94
    {2966, 42},  // row 16 cell 1 to row 47 cell 52; row 47 cells 53-94
    {3384, 0},   // row 48 cell 1 to row 83 cell 94; end
}};

}  // namespace mojikit
