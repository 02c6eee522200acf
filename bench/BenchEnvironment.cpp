// The main of every benchmark: its files live in a fresh folder (drives, settings, home), and a
// Qt application object exists for the database drivers; benchmarks of windows get a headless
// application with widgets.
#ifdef WALLBOARD_BENCH_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("drives/c"));
    QDir(folder.path()).mkpath(QStringLiteral("config"));
    qputenv("WALLBOARD_DRIVES", (folder.path() + QStringLiteral("/drives")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toLocal8Bit());

#ifdef WALLBOARD_BENCH_WIDGETS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
#else
    QCoreApplication application(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
