// Main-thread CPU of a menu frame while a finger scrolls the records dialog through a leader
// list of 1,000 rows: down in long drags, flung, and back up. Each frame is the engine's step
// (input, scripts, the scroll view, the recycling list) and the collection of what the UI
// draws; headless, so the GPU's part is not in it. Prints the median and the 99th percentile:
// bench_records_scroll [frames]
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/WebRequest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "menus/DlgRecords.h"
#include "menus/SliderPoolController.h"
#include "scenes/MenuBuilding.h"
#include "scenes/ProfileTabBuilding.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{

double ThreadMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

std::string LeaderList(int rows)
{
    std::string text = "[";
    for (int i = 1; i <= rows; ++i)
        text +=
            fmt::format(R"({}{{"n":"Player number {}","p":{},"s":{},"sl":{},"l":{}}})",
                        i > 1 ? "," : "", i, i, 1'000'000 - i * 37, i == 500 ? 1 : 0, 1 + i % 40);
    return text + "]";
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
    bv::Log::SetEcho(false);
    bv::EngineConfig config;
    config.headless = true;
    config.seed = 1;
    if (!bv::Engine::Init(config))
        return 1;
    bv::SceneManager::Register("Bench", 1000, [](bv::Scene&) {});
    bv::SceneManager::LoadScene("Bench");
    bv::Engine::Step();

    bv::Ref<bv::GameObject> layer = bv::AddCanvas("Dialogs", bv::kDialogsOrder);
    bv::Ref<bv::DlgRecords> dialog = bv::AddRecordsDialog(&layer->transform());
    dialog->gameObject().SetActive(true);
    bv::Engine::Step();
    const std::string answer = LeaderList(1000);
    auto request = std::make_shared<bv::WebRequest>(bv::WebMethod::Get, "records",
                                                    std::vector<uint8_t>{}, "", bv::WebOptions{});
    request->Complete(200, std::vector<uint8_t>(answer.begin(), answer.end()), "");
    dialog->OnRecordsAnswer(*request);
    bv::Engine::Step();

    const bv::UIRect* window =
        dialog->m_sliderPoolContoller->MyScrollRect()->gameObject().GetComponent<bv::UIRect>();
    const bv::Rect area = window->ScreenRect();
    const float x = area.x + area.width / 2.0f;
    const float low = area.y + area.height * 0.15f;
    const float high = area.y + area.height * 0.85f;

    std::vector<double> micros;
    micros.reserve(frames);
    // A drag of 20 frames up the window, let go (the list glides on), a pause, again; every
    // fifth stroke goes back down the list.
    int frame = 0;
    for (int stroke = 0; frame < frames; ++stroke)
    {
        const bool down = stroke % 5 == 4;
        const float from = down ? high : low;
        const float to = down ? low : high;
        for (int step = 0; step <= 40 && frame < frames; ++step, ++frame)
        {
            if (step == 0)
                bv::Input::InjectPress({x, from});
            else if (step <= 20)
                bv::Input::InjectMove({x, from + (to - from) * step / 20.0f});
            else if (step == 21)
                bv::Input::InjectRelease({x, to});
            const double start = ThreadMicros();
            bv::Engine::Step();
            (void)bv::CollectGraphicsForDrawing();
            micros.push_back(ThreadMicros() - start);
        }
    }
    const int shownFirst = dialog->m_sliderPoolContoller->CurrentIndexItem();
    bv::Engine::Shutdown();

    std::sort(micros.begin(), micros.end());
    const auto at = [&micros](double share)
    { return micros[std::min(micros.size() - 1, static_cast<size_t>(share * micros.size()))]; };
    std::printf("records list of 1000 rows, %zu frames scrolled (last first row %d)\n",
                micros.size(), shownFirst);
    std::printf("frame CPU median %.1f us, p99 %.1f us, max %.1f us (goal p99 <= 1000 us)\n",
                at(0.5), at(0.99), micros.back());
    return 0;
}
