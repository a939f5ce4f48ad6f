/*
 * Runs either the benchmarks or, when started with the scenario option alone, the huge-pictures
 * scenario, whose result becomes the exit code.
 */
#include "huge_pictures_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstring>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Must precede QApplication, whose constructor picks the platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], halvenrow::bench::kHugePicturesScenario) == 0) {
        return halvenrow::bench::runHugePicturesScenario();
    }
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
