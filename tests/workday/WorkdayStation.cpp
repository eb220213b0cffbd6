// One workstation of the short working day (bench/workday/Workday.h).
#include "bench/workday/Workday.h"

int main(int argc, char** argv) { return dx::workday::StationMain(argc, argv); }
