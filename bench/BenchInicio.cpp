// What the start-up costs: IniciaSistema on the demo database in-process (settings load, access check and its
// log row included), and the whole program from its start to its window shown beside a bare Qt program that
// shows an empty window, each run as a process of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "Ado.h"
#include "ErrorEjecucion.h"
#include "GuionSql.h"
#include "ModGlobal.h"
#include "Proceso.h"
#include "Sesion.h"
#include "TkPrint2.h"
#include "UiGuion.h"

namespace {

const QString kParametros = QStringLiteral(
    "@Server=DEMOSRV; @DbName=DEMO; @Usuario=CAJERO; @Password=demo; @UsuarioLogeado=CAJERO; @Caja=1;veld@");

// A program folder with the demo server, as scripts/run leaves it: its Servidores.ini, and each database an empty
// file of the server loaded from its T-SQL script through the layer.
void PreparaCarpeta(const QString& carpeta) {
    QDir(carpeta).mkpath(QStringLiteral("datos"));
    QFile ini(carpeta + QStringLiteral("/Servidores.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[DEMOSRV]\r\nMotor=sqlite\r\nCarpeta=datos\r\n");
    ini.close();
    ProcesoPrueba proc;
    proc.carpeta = carpeta;
    InstalaProceso(&proc);
    for (const char* base : {"DEMO", "TK_ESTADISTICAS"}) {
        QFile f(QStringLiteral(PAVENKO_DEMO_DIR "/") +
                (qstrcmp(base, "DEMO") == 0 ? "empresa.sql" : "estadisticas.sql"));
        if (!f.open(QIODevice::ReadOnly)) qFatal("no demo SQL");
        QFile vacio(carpeta + QStringLiteral("/datos/") + QString::fromUtf8(base) + QStringLiteral(".db"));
        vacio.open(QIODevice::WriteOnly);
        vacio.close();
        try {
            Connection cn;
            cn.Open(QStringLiteral("Provider=SQLOLEDB;Server=DEMOSRV;Database=") + QString::fromUtf8(base));
            CargaGuion(cn, DecodificaGuion(f.readAll()));
        } catch (const ErrorEjecucion& e) {
            qFatal("%s", qPrintable(e.Description()));
        }
    }
    InstalaProceso(nullptr);
}

// IniciaSistema as the window's load runs it; consultas.tkw already there (every start after the first) or not.
void BM_IniciaSistema(benchmark::State& estado) {
    const bool primeraVez = estado.range(0) != 0;
    QTemporaryDir dir;
    PreparaCarpeta(dir.path());
    ProcesoPrueba proc;
    proc.carpeta = dir.path();
    UiGuion guion;
    InstalaProceso(&proc);
    InstalaUi(&guion);
    FijaTerminacion([] { qFatal("the start-up ended the program"); });
    const QString catalogo = dir.path() + QStringLiteral("/consultas.tkw");
    for (auto _ : estado) {
        estado.PauseTiming();
        sesion().Reinicia();
        FijaCarpeta({});
        if (primeraVez) QFile::remove(catalogo);
        estado.ResumeTiming();
        QString cadena;
        IniciaSistema(false, kParametros, cadena, 3);
    }
    if (!guion.Cajas().empty()) estado.SkipWithError("the start-up showed a box");
    sesion().Reinicia();
    FijaTerminacion({});
    InstalaUi(nullptr);
    InstalaProceso(nullptr);
}
BENCHMARK(BM_IniciaSistema)->Arg(0)->Arg(1)->ArgName("sin_catalogo")->Unit(benchmark::kMillisecond);

// A program copied into its own folder, run until its window has been shown. Pavenko learns from
// PAVENKO_MIDE_INICIO to end there.
void BM_Programa(benchmark::State& estado, const char* ejecutable, bool demo) {
    QTemporaryDir dir;
    if (demo) PreparaCarpeta(dir.path());
    const QString copia = dir.path() + QLatin1Char('/') + QFileInfo(QString::fromUtf8(ejecutable)).fileName();
    QFile::copy(QString::fromUtf8(ejecutable), copia);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("PAVENKO_MIDE_INICIO"), QStringLiteral("1"));
    for (auto _ : estado) {
        QProcess p;
        p.setProcessEnvironment(entorno);
        p.setWorkingDirectory(dir.path());
        p.start(copia, demo ? QStringList{kParametros} : QStringList{});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            estado.SkipWithError("the program did not end by itself");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_Programa, ventana_vacia, PAVENKO_VENTANA_VACIA, false)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Programa, pavenko, PAVENKO_PROGRAMA, true)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
