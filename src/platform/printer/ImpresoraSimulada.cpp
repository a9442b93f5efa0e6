// The simulated fiscal printer as a device: attached at a port and speed, it runs each command through its row of
// the command table on a copy of the memory, saves the new memory atomically and then prints.
#include "ImpresoraSimuladaInterna.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include "ArchivoRegular.h"
#include "ErrorEjecucion.h"
#include "Proceso.h"

using namespace simulada;

namespace {
bool EscribeTodo(int fd, const char* datos, qsizetype largo) {
    while (largo > 0) {
        const ssize_t escritos = ::write(fd, datos, size_t(largo));
        if (escritos < 0 && errno == EINTR) continue;
        if (escritos <= 0) return false;
        datos += escritos;
        largo -= escritos;
    }
    return true;
}

// The device's lock file holds two one-byte locks, each held through its own open file, so that they also tell
// apart two devices in one program: byte 0 while a command runs (exclusive), byte 1 while a program has the device
// open (shared; exclusive only to the first one, which is the device being switched on).
constexpr off_t kByteComando = 0, kByteEncendida = 1;

bool Bloquea(int fd, off_t byte, short tipo) {
    Q_ASSERT(fd >= 0);
    struct flock f {};
    f.l_type = tipo;
    f.l_whence = SEEK_SET;
    f.l_start = byte;
    f.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &f) == 0;
}

// Tries the lock until it is had or the time is up: 0 when had, EAGAIN when another program kept it, or the error
// of a lock the system refuses (a file system without locks, no lock left).
int Espera(int fd, off_t byte, short tipo, int milisegundos) {
    QElapsedTimer reloj;
    reloj.start();
    while (!Bloquea(fd, byte, tipo)) {
        const int error = errno;
        if (error != EAGAIN && error != EACCES && error != EINTR) return error;
        if (reloj.elapsed() >= milisegundos) return EAGAIN;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}

// The device held for one command, let go when it ends. Without its lock file nobody can share the device safely,
// so it is never had then: a program that ran without the lock would take the others' documents for its own.
class Tomada {
  public:
    // errorCerrojo: why the lock file could not be opened, when fd is -1.
    Tomada(int fd, int errorCerrojo, int milisegundos)
        : fd_(fd), error_(fd < 0 ? errorCerrojo : Espera(fd, kByteComando, F_WRLCK, milisegundos)) {}
    ~Tomada() {
        if (!error_) Bloquea(fd_, kByteComando, F_UNLCK);
    }
    explicit operator bool() const { return !error_; }
    // Why the device was not had, as Estado1 says it after "Sin comunicación: ".
    QString Motivo() const {
        if (fd_ < 0) return QStringLiteral("no se puede abrir ImpresoraSimulada.lock: ") + DescribeErrorArchivo(error_);
        if (error_ == EAGAIN) return QStringLiteral("Dispositivo ocupado");
        return QStringLiteral("no se puede bloquear ImpresoraSimulada.lock: ") + DescribeErrorArchivo(error_);
    }

  private:
    int fd_;
    int error_;
};

const int kBaudios[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
}  // namespace

ImpresoraSimulada::ImpresoraSimulada(QObject* padre) : QObject(padre) {
    const bool abierto = AbreCerrojo();
    const Tomada tomada(cerrojo_, errorCerrojo_, esperaMs_);
    // Only the first program to open the device switches it on; the others find it running as it is. Nor does a
    // program that could not take the lock: it cannot know it is the first.
    const bool encendido = tomada && Bloquea(cerrojo_, kByteEncendida, F_WRLCK);
    if (encendido) QuitaTemporales();
    if (Carga() && encendido) ApagaYEnciendeTomado();
    if (abierto) Espera(cerrojo_, kByteEncendida, F_RDLCK, esperaMs_);
}

ImpresoraSimulada::~ImpresoraSimulada() {
    if (cerrojo_ >= 0) ::close(cerrojo_);
}

bool ImpresoraSimulada::AbreCerrojo() {
    if (cerrojo_ >= 0) return true;
    // Made for the work folder's group, so that a program under another account of it shares the device.
    cerrojo_ = AbreOCreaCompartido(RutaCerrojo(), O_RDWR);
    errorCerrojo_ = cerrojo_ < 0 ? errno : 0;
    return cerrojo_ >= 0;
}

void ImpresoraSimulada::ReabreCerrojo() {
    if (cerrojo_ < 0 && AbreCerrojo()) Espera(cerrojo_, kByteEncendida, F_RDLCK, esperaMs_);
}

QString ImpresoraSimulada::RutaCerrojo() const {
    return QDir(proceso().CarpetaTrabajo()).filePath(QStringLiteral("ImpresoraSimulada.lock"));
}

bool ImpresoraSimulada::ApagaYEnciende() {
    averia_.clear();
    ReabreCerrojo();
    const Tomada tomada(cerrojo_, errorCerrojo_, esperaMs_);
    if (!tomada) averia_ = tomada.Motivo();
    if (!tomada || !Carga()) {
        emit Cambio();
        return false;
    }
    return ApagaYEnciendeTomado();
}

bool ImpresoraSimulada::Relee() {
    QByteArray bytes;
    if (LeeRegular(RutaMemoria(), bytes, Enlace::Rechaza) != 0 || bytes == leidos_) return false;
    // A file being set aside or damaged is left to the next command, which holds the device.
    const auto leida = MemoriaFiscal::DesdeJson(bytes);
    if (!leida) return false;
    memoria_ = *leida;
    leidos_ = bytes;
    emit Cambio();
    return true;
}

bool ImpresoraSimulada::ApagaYEnciendeTomado() {
    for (auto& r : respuestas_) r.clear();
    fallo_ = aviso_ = 0;
    nuevoDia_ = false;
    papel_.clear();
    const unsigned abiertos = kDNF | En(EstadoFiscal::SlipPreparado) | En(EstadoFiscal::SlipColocado);
    if (abiertos & En(memoria_.estado)) fallo_ = Aplica([this](MemoriaFiscal& m) { return CancelaNoFiscal(m); });
    emit Cambio();
    return fallo_ == 0;
}

QString ImpresoraSimulada::RutaMemoria() const {
    return QDir(proceso().CarpetaTrabajo()).filePath(QStringLiteral("ImpresoraSimulada.json"));
}

QString ImpresoraSimulada::RutaPapel() const {
    return QDir(proceso().CarpetaTrabajo()).filePath(QStringLiteral("ImpresoraSimulada.txt"));
}

bool ImpresoraSimulada::Conectada() const {
    return averia_.isEmpty() && puertoEscrito_ == memoria_.puerto && baudEscrito_ == memoria_.baud;
}
void ImpresoraSimulada::Escribe(const QString& propiedad, const Variant& valor) {
    if (propiedad == QLatin1String("Puerto")) {
        const int n = valor.AEntero();
        if (n < 1 || n > 4)
            Lanza(Err::ArgumentoInvalido, QStringLiteral("Puerto no válido: %1. Los puertos son COM1 a COM4").arg(n));
        puertoEscrito_ = n;
    } else if (propiedad == QLatin1String("Baud")) {
        const QString texto = valor.ATexto().trimmed();
        const int n = SonDigitos(texto) && texto.size() <= 6 ? texto.toInt() : 0;
        if (std::find(std::begin(kBaudios), std::end(kBaudios), n) == std::end(kBaudios))
            Lanza(Err::ArgumentoInvalido, QStringLiteral("Velocidad no válida: \"%1\"").arg(texto));
        baudEscrito_ = n;
    } else {
        Lanza(Err::ArgumentoInvalido, QStringLiteral("La impresora no admite escribir ") + propiedad);
    }
    emit Cambio();
}

bool ImpresoraSimulada::Invoca(const QString& metodo, const QList<Variant>& argumentos) {
    for (auto& r : respuestas_) r.clear();
    fallo_ = aviso_ = 0;
    nuevoDia_ = false;
    papel_.clear();
    const auto termina = [this](quint16 fallo) {
        fallo_ = fallo;
        emit Cambio();
        return false;
    };

    // Nothing answers while the port and speed are not the device's, while another program holds it, or while
    // its lock or its memory cannot be had; held, the device works on the memory as the other program left it.
    averia_.clear();
    if (!Conectada()) return termina(0);
    ReabreCerrojo();
    const Tomada tomada(cerrojo_, errorCerrojo_, esperaMs_);
    if (!tomada) {
        averia_ = tomada.Motivo();
        return termina(0);
    }
    if (!Carga() || !Conectada()) return termina(0);

    // The command's row, its states and its arguments.
    const Comando* comando = nullptr;
    for (const Comando& c : Comandos())
        if (metodo == QLatin1String(c.nombre)) comando = &c;
    if (!comando) return termina(Bit2::ComandoDesconocido);
    if (!(comando->estados & En(memoria_.estado))) return termina(Bit2::FueraDeEstado);
    if (argumentos.size() < comando->minimo || argumentos.size() > comando->chequeos.size())
        return termina(Bit2::ArgumentoInvalido);
    Argumentos a;
    a.valores = argumentos;
    try {
        for (const Variant& v : argumentos) a.textos << v.ATexto();
    } catch (const ErrorEjecucion&) {
        return termina(Bit2::ArgumentoInvalido);  // a Null or an unreadable value is a bad field
    }
    for (int i = 0; i < a.size(); ++i)
        if (!Cumple(comando->chequeos[i], a.valores[i], a[i])) return termina(Bit2::ArgumentoInvalido);

    // The handler works on a copy, saved before it is printed.
    if (const quint16 fallo = Aplica([&](MemoriaFiscal& m) { return (this->*comando->manejador)(m, a); }))
        return termina(fallo);
    emit Cambio();
    return true;
}

quint16 ImpresoraSimulada::Aplica(const std::function<Resultado(MemoriaFiscal&)>& manejador) {
    // A refusal changes nothing.
    MemoriaFiscal nueva = memoria_;
    quint16 fallo = 0;
    switch (manejador(nueva)) {
        case Resultado::FueraDeEstado:
            fallo = Bit2::FueraDeEstado;
            break;
        case Resultado::ArgumentoInvalido:
            fallo = Bit2::ArgumentoInvalido;
            break;
        case Resultado::MemoriaLlena:
            fallo = Bit2::MemoriaLlena;
            break;
        case Resultado::Acepta:
            break;
    }
    // Saved first, printed after: what the roll shows is in the memory.
    if (!fallo && !Guarda(nueva)) fallo = Bit2::ErrorAlGuardar;
    if (fallo) {
        for (auto& r : respuestas_) r.clear();
        aviso_ = 0;
        return fallo;
    }
    memoria_ = nueva;
    if (nuevoDia_) reiniciada_ = false;
    if (!papel_.isEmpty()) AgregaAlPapel(papel_.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return 0;
}

bool ImpresoraSimulada::Carga() {
    QByteArray bytes;
    const int error = LeeRegular(RutaMemoria(), bytes, Enlace::Rechaza);
    if (error == ENOENT) return true;  // a device never used: the memory it has is the new one
    // Not read is not damaged: with no permission, an I/O error, too many files open or a folder in its place the
    // memory stays as it is, and the device answers again once it can be read.
    if (error) {
        averia_ = QStringLiteral("no se puede leer ImpresoraSimulada.json: ") + DescribeErrorArchivo(error);
        return false;
    }
    if (!bytes.isEmpty() && bytes == leidos_) return true;  // nobody changed it
    if (const auto leida = MemoriaFiscal::DesdeJson(bytes)) {
        memoria_ = *leida;
        leidos_ = bytes;
        return true;
    }
    // Read whole and not a memory: it is kept for whoever wants to look at it, and the device starts afresh.
    apartado_ =
        RutaMemoria() + QStringLiteral(".danado-") + proceso().Ahora().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (::rename(QFile::encodeName(RutaMemoria()).constData(), QFile::encodeName(apartado_).constData()) != 0) {
        averia_ = QStringLiteral("no se puede apartar la memoria dañada: ") + DescribeErrorArchivo(errno);
        return false;
    }
    memoria_ = MemoriaFiscal{};
    leidos_.clear();
    reiniciada_ = true;
    return true;
}

bool ImpresoraSimulada::Guarda(const MemoriaFiscal& m) {
    // The new memory goes to a temporary file beside it, flushed to the disk and renamed over the old one, and
    // then the folder is flushed so the rename itself survives a power cut: a cut at any moment leaves the old
    // memory or the new one, whole.
    const QByteArray bytes = m.AJson();
    if (bytes == leidos_ && !corte_) return true;  // nothing changed
    QByteArray temporal = QFile::encodeName(RutaMemoria()) + ".XXXXXX";
    const int fd = ::mkostemp(temporal.data(), O_CLOEXEC);
    if (fd < 0) return false;
    CompartePorGrupo(fd, RutaMemoria());  // the work folder's group replaces it too
    const qsizetype largo = corte_ ? std::min<qsizetype>(*corte_, bytes.size()) : bytes.size();
    bool bien = EscribeTodo(fd, bytes.constData(), largo) && !corte_ && ::fsync(fd) == 0;
    corte_.reset();
    bien = ::close(fd) == 0 && bien;
    if (!bien || ::rename(temporal.constData(), QFile::encodeName(RutaMemoria()).constData()) != 0) {
        ::unlink(temporal.constData());
        return false;
    }
    const int carpeta = ::open(QFile::encodeName(proceso().CarpetaTrabajo()).constData(), O_RDONLY | O_DIRECTORY);
    if (carpeta >= 0) {
        ::fsync(carpeta);  // the memory is already in place; a folder that cannot be flushed only loses safety
        ::close(carpeta);
    }
    leidos_ = bytes;
    return true;
}

void ImpresoraSimulada::QuitaTemporales() {
    // A save killed halfway leaves its temporary file: "ImpresoraSimulada.json." and six random characters.
    static const QRegularExpression temporal(QStringLiteral("^ImpresoraSimulada\\.json\\.[A-Za-z0-9]{6}$"));
    const QDir carpeta(proceso().CarpetaTrabajo());
    for (const QString& nombre : carpeta.entryList({QStringLiteral("ImpresoraSimulada.json.*")}, QDir::Files))
        if (temporal.match(nombre).hasMatch()) QFile::remove(carpeta.filePath(nombre));
}

void ImpresoraSimulada::AgregaAlPapel(const QString& texto) {
    // A roll that cannot be written loses the print only: the memory already holds the document.
    const int rollo = AbreOCreaCompartido(RutaPapel(), O_WRONLY | O_APPEND);
    if (rollo >= 0) {
        const QByteArray bytes = texto.toUtf8();
        EscribeTodo(rollo, bytes.constData(), bytes.size());
        ::close(rollo);  // in the file before anyone is told
    }
    emit Imprimio(texto);
}

QDateTime ImpresoraSimulada::HoraImpresora(const MemoriaFiscal& m) const {
    return proceso().Ahora().addSecs(m.desfaseReloj);
}
