#include <gtest/gtest.h>

#include "support/DiscoLleno.h"
#include "support/ImpresionQt.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "fb/Conexion.h"
#include "platform/EscrituraArchivo.h"
#include "platform/Memoria.h"
#include "platform/PedidoTerminar.h"
#include "platform/Regional.h"
#include "platform/Sistema.h"
#include "platform/Traducciones.h"
#include "platform/UiPrueba.h"
#include "support/BaseTemporal.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace plataforma;

TEST(Plataforma, ElDobleRegistraCadaCajaYRespondeEnOrden) {
    {
        UiPrueba doble;
        Ui& ui = doble;
        doble.respuestas.enqueue(Boton::No);
        EXPECT_EQ(ui.mensaje(Icono::Advertencia, "Zelvan", "¿Seguro?", Boton::Si | Boton::No),
                  Boton::No);
        EXPECT_EQ(ui.mensaje(Icono::Error, "", "Falló", Boton::Si | Boton::No), Boton::Si);
        ASSERT_EQ(doble.cajas.size(), 2);
        EXPECT_EQ(doble.cajas[0].icono, Icono::Advertencia);
        EXPECT_EQ(doble.cajas[0].titulo, "Zelvan");
        EXPECT_EQ(doble.cajas[0].texto, "¿Seguro?");
        EXPECT_EQ(doble.cajas[1].botones, Boton::Si | Boton::No);

        doble.archivos.enqueue("/tmp/a.pdf");
        EXPECT_EQ(ui.guardarArchivo("Guardar", "", "PDF (*.pdf)"), "/tmp/a.pdf");
        EXPECT_EQ(ui.abrirArchivo("Abrir", "", "*.xls"), "");  // nothing queued: cancelled
        doble.impresorasFijas = QStringList{"Zebra", "Oficina"};
        EXPECT_EQ(ui.impresoras(), (QStringList{"Zebra", "Oficina"}));
        ui.pitido();
        EXPECT_EQ(doble.pitidos, 1);
        EXPECT_TRUE(ui.abrirEnlace(QUrl("https://ejemplo.mx")));
        EXPECT_EQ(doble.enlaces.size(), 1);
    }
}

TEST(Plataforma, VersionYCarpetaComun) {
    EXPECT_EQ(textoVersion(), "3.6.1");
    EXPECT_EQ(textoVersionCompleta(), "3.6.1.6");

    QTemporaryDir dir;
    const QByteArray antes = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath("comun").toUtf8());
    const QString carpeta = carpetaDatosComunes();
    EXPECT_EQ(QDir(carpeta), QDir(dir.path() + "/comun"));
    EXPECT_TRUE(QDir(carpeta).exists());
    qputenv("XDG_DATA_HOME", antes);
}

TEST(Plataforma, PlantillasJuntoAlProgramaOInstaladas) {
    QTemporaryDir raiz;
    const QDir r(raiz.path());
    const QString bin = r.filePath("bin");
    const QString instaladas = r.filePath("share/etiquetado/Reportes");
    ASSERT_TRUE(r.mkpath("bin"));
    // Neither: the folder beside the program, the one messages should name.
    EXPECT_EQ(carpetaReportes(bin), bin + "/Reportes");
    // An installed program: its data folder.
    ASSERT_TRUE(r.mkpath("share/etiquetado/Reportes"));
    EXPECT_EQ(carpetaReportes(bin), instaladas);
    // A folder beside the program wins over the installed one.
    ASSERT_TRUE(r.mkpath("bin/Reportes"));
    EXPECT_EQ(carpetaReportes(bin), bin + "/Reportes");
}

TEST(Plataforma, BitacorasJuntoAlProgramaSiSePuedeEscribir) {
    QTemporaryDir raiz;
    const QDir r(raiz.path());
    const QByteArray antes = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", r.filePath("datos").toUtf8());
    ASSERT_TRUE(r.mkpath("bin"));
    EXPECT_EQ(carpetaBitacoras(r.filePath("bin")), r.filePath("bin"));
    // Read-only for its owner and for root alike: a folder that does not exist.
    EXPECT_EQ(QDir(carpetaBitacoras(r.filePath("no-existe"))),
              QDir(r.filePath("datos/Etiquetado")));
    EXPECT_TRUE(QDir(r.filePath("datos/Etiquetado")).exists());
    if (geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(r.filePath("bin"),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_EQ(QDir(carpetaBitacoras(r.filePath("bin"))), QDir(r.filePath("datos/Etiquetado")));
        QFile::setPermissions(r.filePath("bin"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner);
    }
    qputenv("XDG_DATA_HOME", antes);
}

TEST(Plataforma, DialogosDeQtEnEspanol) {
    const auto traducciones = traduccionesQt();
    ASSERT_TRUE(traducciones) << "qt_es.qm not found (Debian package qt6-translations-l10n)";
    EXPECT_EQ(traducciones->translate("QPlatformTheme", "Cancel"), "Cancelar");
    QTemporaryDir vacia;
    EXPECT_FALSE(traduccionesQt(vacia.path()));
}

// Dates and numbers of the whole program: the workstation's when it has a language, Spanish
// (Mexico) on a bare C or POSIX machine, a valid setting over both.
TEST(Plataforma, UnSoloLocaleParaElPrograma) {
    struct Caso {
        const char* sistema;
        const char* ajuste;
        const char* esperado;
    };
    for (const Caso& c :
         {Caso{"C", "", "es_MX"}, Caso{"es_ES", "", "es_ES"}, Caso{"es_MX", "", "es_MX"},
          Caso{"en_US", "", "en_US"}, Caso{"C", "es_AR", "es_AR"},
          Caso{"es_ES", " es_CO ", "es_CO"}, Caso{"C", "zz", "es_MX"}, Caso{"es_ES", "C", "es_ES"}})
        EXPECT_EQ(localePrograma(QLocale(c.sistema), c.ajuste).name(), c.esperado)
            << c.sistema << " / " << c.ajuste;
    EXPECT_EQ(localePrograma(QLocale::c(), {}).toString(QDate(2026, 12, 14), QLocale::ShortFormat),
              "14/12/26");

    fijarLocalePrograma("es_ES");
    EXPECT_EQ(QLocale().name(), "es_ES");
    EXPECT_EQ(QLocale().decimalPoint(), ",");
    QLocale::setDefault(QLocale::system());
}

// A PDF allocates and frees buffers of some megabytes for every page: they must come from the
// heap and stay there, not be mapped and unmapped each time.
TEST(Plataforma, LaMemoriaGrandeSeQuedaEnElProceso) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer brings an allocator of its own";
#elif defined(__GLIBC__)
    ASSERT_TRUE(ajustarMemoria());
    const size_t mapeados = mallinfo2().hblks;
    auto* bloque = static_cast<volatile char*>(std::malloc(16 << 20));
    ASSERT_NE(bloque, nullptr);
    bloque[0] = 1;
    EXPECT_EQ(mallinfo2().hblks, mapeados);
    const size_t heap = mallinfo2().arena;
    std::free(const_cast<char*>(bloque));
    EXPECT_EQ(mallinfo2().arena, heap);
#else
    GTEST_SKIP() << "the allocator is not glibc's";
#endif
}

// SIGTERM (a shutdown, a service manager, `kill`) reaches the event loop as a request to close,
// also once the Firebird client, which installs a handler of its own at the first connection,
// is in the process: without this the engine swallowed the signal and the program ran on.
TEST(Plataforma, SigtermLlegaAlBucleDeEventosConFirebirdCargado) {
    int pedidos = 0;
    alPedirTerminar([&pedidos] { ++pedidos; });
    prueba::BaseTemporal base;
    fb::Conexion cx(base.parametros());
    cx.abrir();
    ASSERT_EQ(::raise(SIGTERM), 0);
    QElapsedTimer reloj;
    reloj.start();
    while (pedidos == 0 && reloj.elapsed() < 5000) QCoreApplication::processEvents();
    EXPECT_EQ(pedidos, 1);
}

// Each cause a user can act on, in the user's words, with the file and the system's own text
// only as the detail.
TEST(EscrituraArchivo, LaFallaDiceLaCausaEnEspanol) {
    struct Caso {
        int error;
        const char* causa;
    };
    for (const Caso& c :
         {Caso{ENOSPC, "no hay espacio en el disco"}, Caso{EROFS, "la carpeta es de solo lectura"},
          Caso{EACCES, "la carpeta es de solo lectura"}, Caso{EBUSY, "el archivo está en uso"},
          Caso{ETXTBSY, "el archivo está en uso"}, Caso{ENOENT, "la carpeta no existe"},
          Caso{EIO, "el sistema no pudo escribirlo"}}) {
        const QString texto = textoFallaEscritura("/datos/config.xml", c.error);
        EXPECT_TRUE(texto.startsWith(
            QStringLiteral("No se puede guardar \"%1\": %2.")
                .arg(QDir::toNativeSeparators("/datos/config.xml"), QString::fromUtf8(c.causa))))
            << texto.toStdString();
        EXPECT_TRUE(
            texto.endsWith("(Detalle: " + QString::fromLocal8Bit(std::strerror(c.error)) + ")"))
            << texto.toStdString();
    }
}

// On a full disk, in a read-only folder and over a file the system holds, the old file stays as
// it was, no temporary file is left, and the cause is told.
TEST(EscrituraArchivo, LaFallaRealDejaElArchivoComoEstabaYDiceLaCausa) {
    QTemporaryDir dir;
    prueba::DiscoLleno disco(dir.filePath("disco"));
    if (!disco.listo())
        GTEST_SKIP() << "no tmpfs mount here (needs root)";
    const QDir carpeta(disco.carpeta());
    const QString ruta = carpeta.filePath("config.xml");
    ASSERT_EQ(reemplazarArchivo(ruta, "<Config/>"), "");
    const auto contenido = [&ruta] {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ASSERT_EQ(contenido(), "<Config/>");
    const auto montar = [](const QStringList& argumentos) {
        return QProcess::execute("mount", argumentos) == 0;
    };

    // Held by the system: a file mounted over it cannot be replaced.
    const QString otro = dir.filePath("otro.xml");
    QFile(otro).open(QIODevice::WriteOnly);
    ASSERT_TRUE(montar({"--bind", otro, ruta}));
    EXPECT_TRUE(reemplazarArchivo(ruta, "<Nuevo/>").contains(": el archivo está en uso."));
    QProcess::execute("umount", {ruta});

    disco.llenar();
    const QString lleno = reemplazarArchivo(ruta, QByteArray(100000, 'x'));
    EXPECT_TRUE(lleno.startsWith("No se puede guardar \"" + QDir::toNativeSeparators(ruta) +
                                 "\": no hay espacio en el disco."))
        << lleno.toStdString();

    ASSERT_TRUE(montar({"-o", "remount,ro", disco.carpeta()}));
    EXPECT_TRUE(reemplazarArchivo(ruta, "<Nuevo/>").contains(": la carpeta es de solo lectura."));
    montar({"-o", "remount,rw", disco.carpeta()});

    EXPECT_EQ(contenido(), "<Config/>");
    EXPECT_EQ(carpeta.entryList(QDir::Files), QStringList{"config.xml"});
}
