#pragma once

namespace halvenrow::bench {

// The option that makes the benchmark program run the huge-pictures scenario as the child of
// its benchmark, in the current directory, and print its figures.
inline constexpr char kHugePicturesScenario[] = "--huge-pictures-scenario";

int runHugePicturesScenario();

} // namespace halvenrow::bench
