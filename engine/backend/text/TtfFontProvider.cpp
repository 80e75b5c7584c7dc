// Faces are opened once per (file, size, weight) and live as long as the provider.
#include "engine/backend/text/TtfFontProvider.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/backend/text/TtfFontFace.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

TtfFontProvider::TtfFontProvider(AtlasUploader& uploader, int atlasPageSize)
    : _atlas(uploader, atlasPageSize, atlasPageSize) {
    // SDL2_ttf counts its users, so every provider may init and quit it.
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) logError("font rasteriser could not start: %s", TTF_GetError());
}

TtfFontProvider::~TtfFontProvider() {
    _fallbackFaces.clear();
    _faces.clear();
    if (_ttfReady) TTF_Quit();
}

FontFace* TtfFontProvider::getTtfFace(const std::string& assetPath, int pixelSize, bool bold) {
    const FontFile file{FileUtils::getInstance().fullPathForAsset(assetPath), 0};
    if (bold) {
        // A bold face drawn bold is drawn as it is: one face serves both, opened once.
        TtfFontFace* plain = openFace(file, pixelSize, false, false, std::string());
        if (plain && plain->hasBoldStyle()) return plain;
    }
    return openFace(file, pixelSize, bold, false, std::string());
}

FontFace* TtfFontProvider::getSystemFace(const std::string& familyOrFile, int pixelSize, bool bold) {
    const std::string family = FontConfigResolver::familyFromName(familyOrFile);
    auto key = std::make_pair(family, bold);
    auto it = _systemFiles.find(key);
    if (it == _systemFiles.end()) {
        FontFile file;
        if (!_resolver.findFamily(family, bold, file)) file = {};
        it = _systemFiles.emplace(key, file).first;
        if (file.path.empty()) logError("no system font for \"%s\"", familyOrFile.c_str());
    }
    if (it->second.path.empty()) return nullptr;
    return openFace(it->second, pixelSize, bold, true, family);
}

TtfFontFace* TtfFontProvider::openFace(const FontFile& file, int pixelSize, bool bold, bool useFallback,
                                       const std::string& fallbackFamily) {
    pixelSize = std::max(pixelSize, 1);
    const FaceKey key{file, pixelSize, bold, useFallback};
    auto it = _faces.find(key);
    if (it != _faces.end()) return it->second.get();

    std::unique_ptr<TtfFontFace> face;
    if (!_ttfReady) {
        // Said once at start.
    } else if (!FileUtils::getInstance().isFileExist(file.path)) {
        if (_reported.insert(file.path).second) logError("font file missing: %s", file.path.c_str());
    } else if (TTF_Font* font = openFromMemory(file, pixelSize)) {
        face = std::make_unique<TtfFontFace>(*this, font, pixelSize, bold, useFallback, fallbackFamily);
    } else if (_reported.insert(file.path).second) {
        logError("cannot open font %s: %s", file.path.c_str(), TTF_GetError());
    }
    return _faces.emplace(key, std::move(face)).first->second.get();
}

TTF_Font* TtfFontProvider::openFromMemory(const FontFile& file, int pixelSize) {
    // Every size of a font reads the same bytes: read once, they are parsed from memory, not through
    // a seek and a read per table.
    // Large files (a collection of Korean and Japanese faces runs to tens of megabytes) are read by
    // FreeType as it needs them.
    std::error_code error;
    const auto size = std::filesystem::file_size(file.path, error);
    if (error || size > kMaxFileBytesInMemory) {
        return TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    }
    auto it = _fileBytes.find(file.path);
    if (it == _fileBytes.end()) {
        std::string bytes;
        if (!FileUtils::getInstance().readFile(file.path, bytes)) return nullptr;
        it = _fileBytes.emplace(file.path, std::move(bytes)).first;
    }
    SDL_RWops* source = SDL_RWFromConstMem(it->second.data(), static_cast<int>(it->second.size()));
    return source ? TTF_OpenFontIndexRW(source, 1, pixelSize, file.index) : nullptr;
}

TtfFontFace* TtfFontProvider::findFallbackFace(char32_t codepoint, const std::string& family, int pixelSize,
                                               bool bold) {
    // A face already opened for other characters (all of a script, usually) is tried before fontconfig.
    for (TtfFontFace* face : _fallbackFaces) {
        if (face->getPixelSize() == pixelSize && face->isBold() == bold && face->provides(codepoint)) {
            return face;
        }
    }
    FontFile file;
    if (!_resolver.findCoverage(codepoint, family, bold, file)) return nullptr;
    TtfFontFace* face = openFace(file, pixelSize, bold, false, std::string());
    if (!face || !face->provides(codepoint)) return nullptr;
    if (std::find(_fallbackFaces.begin(), _fallbackFaces.end(), face) == _fallbackFaces.end()) {
        _fallbackFaces.push_back(face);
    }
    return face;
}

}  // namespace engine
