/*
 * Holds pictures, the named sorting layers and the list of enabled sprite renderers. A Sprite gets
 * its pixels at once, from memory or a PNG, or later from a paint function run on the first call
 * to Pixels. Renderers enter the shared list in OnEnable and leave it in OnDisable. SortForDrawing
 * turns layer names into numbers through SortingLayers and orders the renderers it is given.
 */
#include "engine/SpriteRenderer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace bv
{

namespace
{

// The index in this list is the layer's draw order. "Default" stays at index 0, which the fallback
// in Order relies on.
std::vector<std::string> s_layers{"Default"};
// Plain pointers that own nothing; a renderer has to be disabled before it dies, or its entry
// would dangle.
std::vector<SpriteRenderer*> s_renderers;

} // namespace

// ---------------------------------------------------------------------------------------
// Sprite

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height,
                                           std::vector<uint8_t> pixels, float pixelsPerUnit)
{
    // Four bytes per pixel, so a 2x3 picture needs exactly 24. The sides are widened before
    // multiplying so that large ones do not overflow int.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    {
        Log::Warning("Sprite {}: {} bytes do not make a {}x{} picture", name, pixels.size(), width,
                     height);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->m_name = std::move(name);
    sprite->m_width = width;
    sprite->m_height = height;
    // A zero or negative value falls back to 100, as WorldSize divides by it.
    sprite->m_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    sprite->m_pixels = std::move(pixels);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& file, float pixelsPerUnit)
{
    // IMG_Load needs no window, so headless runs read the same pictures.
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded)
    {
        Log::Warning("Sprite {}: cannot read ({})", file, IMG_GetError());
        return nullptr;
    }
    // PNG files may load as palette, grey or RGB surfaces; converting gives the R, G, B, A byte
    // order that Sprite keeps.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
    {
        Log::Warning("Sprite {}: cannot convert ({})", file, SDL_GetError());
        return nullptr;
    }
    const int width = rgba->w;
    const int height = rgba->h;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4, while the target is
    // tightly packed.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return FromPixels(file, width, height, std::move(pixels), pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Deferred(std::string name, int width, int height,
                                         std::function<std::vector<uint8_t>()> paint,
                                         float pixelsPerUnit)
{
    // The size must be known now, since Width, Height and WorldSize answer before anything is
    // painted.
    if (width <= 0 || height <= 0 || !paint)
    {
        Log::Warning("Sprite {}: nothing to paint a {}x{} picture with", name, width, height);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->m_name = std::move(name);
    sprite->m_width = width;
    sprite->m_height = height;
    sprite->m_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    sprite->m_paint = std::move(paint);
    return sprite;
}

void Sprite::PaintNow() const
{
    // The painter is moved out and the member cleared before the call, so Pixels paints only once
    // and whatever the painter captured is released when this returns.
    const auto paint = std::move(m_paint);
    m_paint = nullptr;
    m_pixels = paint();
    const size_t wanted = static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4;
    if (m_pixels.size() != wanted)
    {
        Log::Warning("Sprite {}: {} bytes painted for a {}x{} picture; it stays clear", m_name,
                     m_pixels.size(), m_width, m_height);
        // A wrong byte count is replaced by transparent black of the right size, so readers can
        // rely on width * height * 4 bytes.
        m_pixels.assign(wanted, 0);
    }
}

Sprite::~Sprite()
{
    // The hook is needed only if a backend has stored a texture for this sprite.
    if (backendTexture && releaseBackendTexture)
        releaseBackendTexture(*this);
}

// ---------------------------------------------------------------------------------------
// SortingLayers

void SortingLayers::Define(const std::vector<std::string>& namesInOrder)
{
    // Starts afresh, dropping layers added earlier. "Default" among the names is skipped by Add
    // and so remains first.
    s_layers = {"Default"};
    for (const auto& name : namesInOrder)
        Add(name);
}

int SortingLayers::Order(const std::string& name)
{
    auto it = std::find(s_layers.begin(), s_layers.end(), name);
    // With layers Default, Back, Front, "Front" gives 2 and an unknown name gives 0. The recursion
    // ends after one step because "Default" is always found.
    return it == s_layers.end() ? Order("Default") : static_cast<int>(it - s_layers.begin());
}

void SortingLayers::Add(const std::string& name)
{
    if (std::find(s_layers.begin(), s_layers.end(), name) == s_layers.end())
        s_layers.push_back(name);
}

const std::vector<std::string>& SortingLayers::Names()
{
    return s_layers;
}

// ---------------------------------------------------------------------------------------
// SpriteRenderer

Vec2 SpriteRenderer::DrawSize() const
{
    // An explicit size wins even without a sprite; with neither, the size is zero.
    if (size)
        return *size;
    return sprite ? sprite->WorldSize() : Vec2{};
}

void SpriteRenderer::OnEnable()
{
    // The check keeps a renderer from being listed, and so drawn, twice.
    if (std::find(s_renderers.begin(), s_renderers.end(), this) == s_renderers.end())
        s_renderers.push_back(this);
}

void SpriteRenderer::OnDisable()
{
    std::erase(s_renderers, this);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::All()
{
    return s_renderers;
}

void SortForDrawing(std::vector<SpriteRenderer*>& renderers)
{
    // Keys once per renderer: world positions walk the hierarchy.
    struct Keyed
    {
        int layer;
        int order;
        float z;
        SpriteRenderer* renderer;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(renderers.size());
    for (SpriteRenderer* r : renderers)
        keyed.push_back({SortingLayers::Order(r->sortingLayer), r->sortingOrder,
                         r->transform().Position().z, r});
    // The z values are swapped between the two sides to sort them in descending order: at equal
    // layer and order, z 5 comes before z 1. The stable sort keeps ties in their incoming order,
    // so they do not flicker between frames.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b)
                     {
                         // Larger z is farther away, so it goes first.
                         return std::tie(a.layer, a.order, b.z) < std::tie(b.layer, b.order, a.z);
                     });
    for (size_t i = 0; i < keyed.size(); ++i)
        renderers[i] = keyed[i].renderer;
}

} // namespace bv
