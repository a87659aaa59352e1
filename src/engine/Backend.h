#pragma once
// A backend is the small platform interface under the engine: the window with its input
// and drawing, or headless. The engine calls BeginFrame, then runs the frame, then EndFrame.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bv
{

struct EngineConfig;

/// Main-thread CPU of the last EndFrame in microseconds, cut where our work hands over to the
/// renderer: building the draw calls (sprites and the UI walk), SDL turning them into GL calls
/// (the flush), and the present (the driver's swap). Zero where nothing is drawn.
struct DrawCost
{
    float drawMicros = 0.0f;
    float flushMicros = 0.0f;
    float presentMicros = 0.0f;
};

/// CPU time of the calling thread, microseconds: what a frame costs whatever else the machine
/// runs.
double ThreadCpuMicros();

class Backend
{
public:
    virtual ~Backend() = default;
    virtual bool Init(const EngineConfig& config) = 0;
    virtual void Shutdown() = 0;
    /// Pumps platform events into Input and Screen, raises pause/focus; returns the
    /// unscaled seconds of the frame.
    virtual float BeginFrame() = 0;
    /// Draws the frame (sprites and UI in order).
    virtual void EndFrame() = 0;
    [[nodiscard]] virtual bool IsHeadless() const = 0;
    /// Writes the last drawn frame as a PNG; false (and a log line) when it cannot.
    virtual bool SaveScreenshot(const std::filesystem::path& /*file*/) { return false; }
    virtual void SetFullscreen(bool /*on*/) {}
    /// Measuring costs three clock reads a frame, so it is off unless frame stats are asked for.
    virtual void MeasureDrawCost(bool /*on*/) {}
    [[nodiscard]] virtual DrawCost LastDrawCost() const { return {}; }
};

std::unique_ptr<Backend> CreateHeadlessBackend();
std::unique_ptr<Backend> CreateSdlBackend();
/// The platform's preferred locales, most preferred first, as "ll" or "ll_RR" (SDL reads
/// them without a window); empty when it names none.
std::vector<std::string> SystemPreferredLocales();

} // namespace bv
