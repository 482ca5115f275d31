// Fuzz target: the overlay's symbol-set files and SDL commands. The first byte chooses: even, the rest is a
// symbol-set (PSC) file registered over the shipped overlay set's tables; odd, the rest is an SDL command
// parsed in a catalogue of the shipped overlay set and, when parsed, drawn into a small picture.
#include "aio/SdlSymbolizer.h"
#include "aio/SymbolSetCatalog.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const QString kFolder = QStringLiteral(":/chartsdk/portrayal/aio/");

QByteArray ShippedPsc()
{
    QFile file(kFolder + "aio.psc");
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

std::shared_ptr<sdl::SymbolSetCatalog> Catalogue()
{
    static const std::shared_ptr<sdl::SymbolSetCatalog> catalogue = [] {
        auto made = std::make_shared<sdl::SymbolSetCatalog>();
        std::string id;
        if (made->RegisterSymbolSet(kFolder, ShippedPsc(), &id) != sdkr::kOk)
            std::abort();
        return made;
    }();
    return catalogue;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
    if (data[0] % 2 == 0) {
        sdl::SymbolSetCatalog catalogue;
        std::string id;
        if (catalogue.RegisterSymbolSet(kFolder, rest, &id) == sdkr::kOk && catalogue.Library(id) == nullptr)
            std::abort();
        return 0;
    }
    const auto catalogue = Catalogue();
    std::uint16_t command = 0;
    std::vector<std::string> parameters;
    if (SDKFailed(catalogue->ParseCommand(0, rest.toStdString(), &command, &parameters)))
        return 0;
    sdl::Symbolizer symbolizer(catalogue);
    std::unique_ptr<sdl::VisualObject> object;
    if (SDKFailed(symbolizer.CreateVisualObject(command, parameters, 1.0, &object)))
        return 0;
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPainterPath path;
    path.addRect(4, 4, 24, 24);
    symbolizer.Symbolize(*object, painter, path);
    return 0;
}
