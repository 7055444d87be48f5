/*
 * Tests the workbook reader LibroExcel against three sources: workbooks saved by spreadsheet
 * applications in the ETIQUETADO_LIBROS folder, workbooks that the escribir_libros helper writes
 * into a temporary folder once per suite, and hostile workbooks opened in a forked child. Each
 * test builds a reader for a locale, calls abrir, then asks filas() for the height of the block
 * around A1 and texto(address) for a cell as the locale shows it. filas and texto throw ErrorLibro
 * before abrir and after cerrar. Every refused file must yield an ErrorLibro whose texto() names
 * the file.
 */
#include "CasosLibro.h"
#include "libro/LibroExcel.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using libro::ErrorLibro;
using libro::LibroExcel;

namespace {

// The locale decides decimal separators and date order: the same cell C2 reads "12,5" under
// kEspana and "12.5" under kEstadosUnidos.
const QLocale kEspana(QLocale::Spanish, QLocale::Spain);
const QLocale kEstadosUnidos(QLocale::English, QLocale::UnitedStates);

// ETIQUETADO_LIBROS is a string-literal macro, so it is joined to "/" at compile time.
QString fixture(const char* nombre) {
    return QStringLiteral(ETIQUETADO_LIBROS "/") + QLatin1String(nombre);
}

// EXPECT rather than ASSERT, because gtest's ASSERT needs a void function; a file that cannot be
// opened yields an empty array and the test goes on.
QByteArray leerArchivo(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return f.readAll();
}

// An ASSERT here returns only from this helper; the calling test keeps running and fails at its
// own checks.
void escribirArchivo(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    ASSERT_EQ(f.write(datos), datos.size());
}

// The error's text, or a failure when there was none.
QString errorAlAbrir(const QString& ruta) {
    // A fresh reader per call, so one case's failure cannot leave state for the next.
    LibroExcel libro(kEspana);
    try {
        libro.abrir(ruta);
    } catch (const ErrorLibro& e) {
        return e.texto();
    }
    // Reached only when abrir returned without throwing; the empty string then fails the caller's
    // contains checks too.
    ADD_FAILURE() << "se abrió " << ruta.toStdString();
    return {};
}

// Six copies of an accented sentence make a long text; B3 must come back equal to it, not cut
// short.
const QString kLargo = QString("Descripción larga con acentos: áéíóú ÁÉÍÓÚ ñÑ üÜ ¿¡ ").repeated(6);

}  // namespace

// Workbooks saved by LibreOffice: the second sheet is the active one; its block around A1 is
// A1:E5 with holes, and A7 and G2 stand outside it.
class LibroGuardado : public ::testing::TestWithParam<const char*> {};

// Besides the values, it checks that opening and closing leave the file's bytes and modification
// time untouched.
TEST_P(LibroGuardado, LeeLaHojaActivaSuRegionYSusValores) {
    const QString ruta = fixture(GetParam());
    const QByteArray antes = leerArchivo(ruta);
    const QDateTime modificado = QFileInfo(ruta).lastModified();

    LibroExcel libro(kEspana);
    libro.abrir(ruta);
    // The region stops at E5: A7 lies below a blank row and G2 beyond a blank column, so neither
    // adds to filas().
    EXPECT_EQ(libro.filas(), 5);
    // Addresses are case-insensitive ("b2"), may carry $ signs, and may be the sheet's last cell
    // XFD1048576, which is empty here; booleans and errors come back in the Spanish wording.
    const std::pair<const char*, QString> esperadas[] = {
        {"A1", "Clave"},       {"b2", "Tornillo ñandú"},
        {"C2", "12,5"},        {"D2", "25/12/2024"},
        {"E2", "0,3"},         {"A3", "42"},
        {"B3", kLargo},        {"C3", "1E+20"},
        {"D3", "31/12/1999"},  {"E3", "25"},
        {"A4", "-7"},          {"B4", ""},
        {"C4", "-0,5"},        {"D4", "VERDADERO"},
        {"E4", "#DIV/0!"},     {"E5", "solo E"},
        {"A7", "fuera abajo"}, {"G2", "fuera a la derecha"},
        {"$A$1", "Clave"},     {"XFD1048576", ""},
    };
    for (const auto& [direccion, texto] : esperadas)
        EXPECT_EQ(libro.texto(direccion), texto) << direccion;
    // Closed before the file is read again, so the comparison sees the file as the reader left it.
    libro.cerrar();

    EXPECT_EQ(leerArchivo(ruta), antes);
    EXPECT_EQ(QFileInfo(ruta).lastModified(), modificado);
}

// Same file under the English locale: the decimal point and month-first dates change, and nothing
// else is checked.
TEST_P(LibroGuardado, ConLaConfiguracionInglesaUsaPuntoDecimalYSuFecha) {
    LibroExcel libro(kEstadosUnidos);
    libro.abrir(fixture(GetParam()));
    EXPECT_EQ(libro.texto("C2"), "12.5");
    EXPECT_EQ(libro.texto("C4"), "-0.5");
    EXPECT_EQ(libro.texto("D2"), "12/25/2024");
}

// Each test of the suite runs once per format with the same expectations.
INSTANTIATE_TEST_SUITE_P(XlsxYXls, LibroGuardado,
                         ::testing::Values("libreoffice.xlsx", "libreoffice.xls"));

class Libro1904 : public ::testing::TestWithParam<const char*> {};

// The workbook counts dates from 1904, yet D-style dates must read as under the 1900 system: the
// reader has to apply the workbook's own base.
TEST_P(Libro1904, CuentaLasFechasDesde1904) {
    LibroExcel libro(kEspana);
    libro.abrir(fixture(GetParam()));
    EXPECT_EQ(libro.filas(), 3);
    EXPECT_EQ(libro.texto("A1"), "25/12/2024");
    EXPECT_EQ(libro.texto("A2"), "12,5");
    EXPECT_EQ(libro.texto("A3"), "2/1/1904");
}

INSTANTIATE_TEST_SUITE_P(XlsxYXls, Libro1904, ::testing::Values("fecha1904.xlsx", "fecha1904.xls"));

// openpyxl writes texts inline, the sheet's target as an absolute path, and formulas with no
// cached result.
TEST(LibroExcel, LeeTextosEnLineaYDestinosAbsolutos) {
    LibroExcel libro(kEspana);
    libro.abrir(fixture("openpyxl.xlsx"));
    EXPECT_EQ(libro.filas(), 3);
    EXPECT_EQ(libro.texto("A1"), "Clave en línea");
    EXPECT_EQ(libro.texto("B1"), "Ñandú");
    EXPECT_EQ(libro.texto("A2"), "12,5");
    EXPECT_EQ(libro.texto("B2"), "25/12/2024");
    // The formula here was saved with no cached result, so the reader shows an empty text instead
    // of computing it.
    EXPECT_EQ(libro.texto("A3"), "");
}

// The .xls bytes under an .xlsx name still open, so the format is chosen from the contents, not
// the extension.
TEST(LibroExcel, UnXlsRenombradoSeLeeComoXls) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("articulos.xlsx");
    escribirArchivo(ruta, leerArchivo(fixture("libreoffice.xls")));
    LibroExcel libro(kEspana);
    libro.abrir(ruta);
    EXPECT_EQ(libro.filas(), 5);
    EXPECT_EQ(libro.texto("B2"), "Tornillo ñandú");
}

TEST(LibroExcel, RechazaLoQueNoPuedeLeerNombrandoElArchivo) {
    QTemporaryDir dir;
    const QByteArray xlsx = leerArchivo(fixture("libreoffice.xlsx"));
    const QByteArray xls = leerArchivo(fixture("libreoffice.xls"));
    // Halving keeps the start of each file, so it is reported as damaged or incomplete rather than
    // as not a workbook.
    escribirArchivo(dir.filePath("corto.xlsx"), xlsx.left(xlsx.size() / 2));
    escribirArchivo(dir.filePath("corto.xls"), xls.left(xls.size() / 2));
    escribirArchivo(dir.filePath("texto.xlsx"), "Clave,Nombre\nT1,Tornillo\n");
    escribirArchivo(dir.filePath("vacio.xls"), {});
    const struct {
        QString ruta;
        QString mensaje;
    } casos[] = {
        {fixture("protegido.xls"), "está protegido con contraseña"},
        {dir.filePath("corto.xlsx"), "está dañado o incompleto"},
        {dir.filePath("corto.xls"), "está dañado o incompleto"},
        {dir.filePath("texto.xlsx"), "no es un libro de Excel"},
        {dir.filePath("vacio.xls"), "no es un libro de Excel"},
        {dir.filePath("no-existe.xlsx"), "No existe el archivo"},
    };
    for (const auto& c : casos) {
        const QString texto = errorAlAbrir(c.ruta);
        EXPECT_TRUE(texto.contains(c.mensaje)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QFileInfo(c.ruta).fileName())) << texto.toStdString();
    }
    // A path of one space counts as no path at all.
    EXPECT_TRUE(errorAlAbrir(" ").contains("No se indicó el archivo"));
}

// filas() before abrir, each malformed address (leading digit, row 0, no row, column past XFD, row
// past 1048576, a sign, a trailing space), and texto() after cerrar all throw.
TEST(LibroExcel, SinLibroAbiertoODireccionInvalidaEsUnError) {
    LibroExcel libro(kEspana);
    EXPECT_THROW(libro.filas(), ErrorLibro);
    libro.abrir(fixture("libreoffice.xlsx"));
    for (const char* direccion : {"", "1A", "A0", "A", "XFE1", "A1048577", "A-1", "A1 "})
        EXPECT_THROW(libro.texto(direccion), ErrorLibro) << direccion;
    libro.cerrar();
    EXPECT_THROW(libro.texto("A1"), ErrorLibro);
}

// Workbooks written with libxlsxwriter by escribir_libros.
class LibroEscrito : public ::testing::Test {
protected:
    // Runs the helper once for the whole suite; dir_ is static because the folder must outlive
    // each test and is removed in TearDownTestSuite.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        ASSERT_EQ(QProcess::execute(ETIQUETADO_ESCRIBIR_LIBROS, {dir_->path()}), 0);
    }
    static void TearDownTestSuite() { delete dir_; }
    // Returns the opened reader by value, so each test holds its own independent instance.
    static LibroExcel abrir(const QString& nombre, const QLocale& locale = kEspana) {
        LibroExcel libro(locale);
        libro.abrir(dir_->filePath(nombre));
        return libro;
    }
    static QTemporaryDir* dir_;
};
QTemporaryDir* LibroEscrito::dir_ = nullptr;

TEST_F(LibroEscrito, NumerosEnFormaGeneralConQuinceCifras) {
    LibroExcel espana = abrir("numeros.xlsx");
    LibroExcel eeuu = abrir("numeros.xlsx", kEstadosUnidos);
    const auto& casos = casosNumero();
    EXPECT_EQ(espana.filas(), static_cast<int>(casos.size()));
    for (size_t i = 0; i < casos.size(); ++i) {
        const QString celda = QStringLiteral("A%1").arg(i + 1);
        EXPECT_EQ(espana.texto(celda), casos[i].espana) << celda.toStdString();
        EXPECT_EQ(eeuu.texto(celda), casos[i].eeuu) << celda.toStdString();
    }
}

// Each case's cells are all 1.0 values; only their positions decide how far the region around A1
// grows.
TEST_F(LibroEscrito, LaRegionDeA1CreceSoloPorCeldasContiguas) {
    for (size_t i = 0; i < casosRegion().size(); ++i)
        EXPECT_EQ(abrir(QStringLiteral("region%1.xlsx").arg(i)).filas(), casosRegion()[i].filas)
            << casosRegion()[i].caso;
}

// The helper marks the second of three sheets active, and that sheet has two rows; both files must
// give the same result.
TEST_F(LibroEscrito, LeeLaHojaActivaConTextosCompartidosOEnLinea) {
    for (const char* nombre : {"activa.xlsx", "activa-en-linea.xlsx"}) {
        LibroExcel libro = abrir(nombre);
        EXPECT_EQ(libro.filas(), 2) << nombre;
        EXPECT_EQ(libro.texto("A2"), textoHojaActiva(2, 2)) << nombre;
    }
}

// Hostile workbooks, a few hundred KB on disk and hundreds of MB to GB inflated: each is refused
// naming the file, well within a processor time and a peak memory that a real workbook of this
// size never comes near. Each opens in a child process, so that its peak memory is its own.
class LibroHostil : public ::testing::TestWithParam<const char*> {};

// AddressSanitizer's shadow memory and quarantine, and its slower code, count against the child
// as well: the limits grow with it, and still catch a reader that inflates the file.
#if defined(__SANITIZE_ADDRESS__)
constexpr long long kHolguraSanitizer = 4;
#else
// Without AddressSanitizer the limits below apply as written.
constexpr long long kHolguraSanitizer = 1;
#endif

// The child opens the file, measures itself with getrusage, writes "ms MB text" to the pipe and
// leaves with _exit; the parent reads to end of file, reaps the child and parses.
TEST_P(LibroHostil, SeRechazaProntoYConPocaMemoria) {
    const QString ruta = QStringLiteral(ETIQUETADO_HOSTILES "/") + QLatin1String(GetParam());
    ASSERT_TRUE(QFileInfo(ruta).isFile()) << ruta.toStdString();
    int tubo[2];
    ASSERT_EQ(pipe(tubo), 0);
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        close(tubo[0]);
        QString texto = QStringLiteral("se abrió");
        try {
            LibroExcel libro(kEspana);
            libro.abrir(ruta);
        } catch (const ErrorLibro& e) {
            texto = e.texto();
        }
        rusage uso{};
        // ru_maxrss is reported in kilobytes on Linux, so dividing by 1024 gives megabytes.
        getrusage(RUSAGE_SELF, &uso);
        // Processor time: other work on the machine does not count against the file.
        const qint64 ms = (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1000 +
                          (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1000;
        const QByteArray salida = QByteArray::number(ms) + ' ' +
                                  QByteArray::number(uso.ru_maxrss / 1024) + ' ' + texto.toUtf8();
        [[maybe_unused]] const auto escritos = write(tubo[1], salida.constData(), salida.size());
        // _exit skips atexit handlers and static destructors, so the child does not run the copied
        // gtest and Qt teardown.
        _exit(0);
    }
    // Closing the parent's write end lets read return 0 once the child exits.
    close(tubo[1]);
    QByteArray salida;
    char bloque[4096];
    for (ssize_t n; (n = read(tubo[0], bloque, sizeof bloque)) > 0;) salida.append(bloque, n);
    close(tubo[0]);
    int estado = 0;
    waitpid(hijo, &estado, 0);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "the child ended abnormally";
    const QList<QByteArray> partes = salida.split(' ');
    ASSERT_GE(partes.size(), 3) << salida.toStdString();
    // The text may contain spaces, so it is cut after the first two fields and their two spaces:
    // for "1200 85 El archivo…", 4 + 2 + 2 = 8 and mid(8) starts at "El".
    const QString texto = QString::fromUtf8(salida.mid(partes[0].size() + partes[1].size() + 2));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("El archivo \"%1\" es demasiado grande")
                                     .arg(QDir::toNativeSeparators(ruta))))
        << texto.toStdString();
    // Limits are 10,000 ms and 400 MB, or 40,000 ms and 1,600 MB under AddressSanitizer.
    EXPECT_LT(partes[0].toLongLong(), 10'000 * kHolguraSanitizer) << "ms of processor time";
    EXPECT_LT(partes[1].toLongLong(), 400 * kHolguraSanitizer) << "MB";
}

INSTANTIATE_TEST_SUITE_P(
    Libros, LibroHostil,
    ::testing::Values("celda_900mb.xlsx", "atributo_900mb.xlsx", "celdas_10m.xlsx",
                      "textos_10m.xlsx"),
    [](const auto& info) {
        // The test name is the file name before its first dot, e.g. "celda_900mb".
        return QString::fromLatin1(info.param).section('.', 0, 0).toStdString();
    });
