/*
 * Moves a figure between slots, glides it to rest, searches the board for a place where it fits
 * and shrinks it away at the end. SetFigureType works out InactivePosition and m_targetScale and
 * writes the matching GameController slot; MoveToRest then closes in on those two values frame by
 * frame. The board search reads Shapes, so LoadShapes must have run first. Once m_isDrawed is set,
 * RestAndSwitchOnTap does nothing and leaves the scale to ReduceFigureRoutine.
 */
#include "core/Figure.h"

#include "core/BacklightFigure.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>

namespace bv
{

namespace
{

constexpr float kRestFraction = 0.15f; // share of the way to the slot covered each frame
constexpr float kScaleSpeed = 15.0f;   // scale approach per second
constexpr float kSnapDistance = 0.05f; // closer than this the figure sits exactly at rest
constexpr float kShrinkStep = 0.05f;   // scale lost per frame while shrinking away

Ref<Figure>& SlotOf(FigureType type)
{
    switch (type)
    {
    case FigureType::Current:
        return GameController::CurrentFigure;
    case FigureType::Next:
        return GameController::NextFigure;
    case FigureType::Hold:
        break;
    }
    return GameController::HoldFigure;
}

/// A cell that a figure cannot cover: filled, or cleared with nothing moved in yet.
bool IsBlocked(const Grid& grid, int x, int y)
{
    static const std::string kFullTag = "Full";
    const GridCell* cell = grid.GetCell(x, y);
    return !cell || cell->gameObject().CompareTag(kFullTag);
}

} // namespace

std::shared_ptr<Sprite> Figure::RandomSprite() const
{
    if (!m_sprite2)
        return m_sprite1;
    return Random::Range(0, 2) == 0 ? m_sprite1 : m_sprite2;
}

Vec2 Figure::CenterOfFigure() const
{
    if (const auto* box = gameObject().GetComponent<BoxCollider2D>())
        return transform().TransformPoint(Vec3(box->offset)).XY();
    // Without a collider the middle of the blocks serves.
    const int count = BlockCount();
    if (count == 0)
        return transform().Position().XY();
    Vec2 sum;
    for (const Transform* block : transform().Children())
        sum += block->Position().XY();
    return sum / static_cast<float>(count);
}

Vec2 Figure::GetVectorToCenter(float targetScale)
{
    // The centre depends on the scale, so the scale is switched for the measurement and put back
    // before returning. A box offset of (1, -0.5) on an unrotated figure with an unscaled parent
    // gives (0.6, -0.3) at scale 0.6.
    Transform& t = transform();
    const Vec2 saved = t.LocalScale();
    t.SetLocalScale(targetScale);
    const Vec2 center = CenterOfFigure();
    t.SetLocalScale(saved);
    return center - t.Position().XY();
}

// Takes the centre's offset off the position so that the middle of the figure, not its root, rests
// on the given point. For a point (3, 1) and an offset of (0.6, -0.3) the root rests at (2.4,
// 1.3).
void Figure::SetInactivePosition(Vec2 position, float scaleFactor)
{
    m_targetScale = {scaleFactor, scaleFactor};
    InactivePosition = position - GetVectorToCenter(scaleFactor);
}

// Fills the new slot but leaves the old one pointing here; a caller that moves a figure on has to
// clear the old slot itself, as FigureSpawner::Spawn does.
void Figure::SetFigureType(FigureType type)
{
    FigType = type;
    float factor = m_currentFigureScaleFactor;
    if (type == FigureType::Next)
        factor = m_nextFigureScaleFactor;
    else if (type == FigureType::Hold)
        factor = m_holdFigureScaleFactor;
    SetInactivePosition(FigureSpawner::ZonePosition(type), factor);
    SlotOf(type) = RefAs<Figure>();
    if (auto* box = gameObject().GetComponent<BoxCollider2D>())
        box->SetEnabled(type != FigureType::Next);
}

void Figure::SetSortingLayer(const std::string& layer)
{
    for (const Transform* block : transform().Children())
        if (auto* renderer = block->gameObject().GetComponent<SpriteRenderer>())
            renderer->sortingLayer = layer;
}

int Figure::BlockCount() const
{
    return transform().ChildCount();
}

// Tries the shapes at each unblocked anchor cell, column by column, and stops at the first fit. A
// blocked or outside point breaks off the shape and leaves the list short: if the third point of a
// four-block figure is blocked, two entries remain and the count test fails. This relies on a
// shape having as many points as the figure has blocks.
const std::vector<Vec2>& Figure::GetAvaliablePlaceOnGrid()
{
    m_avaliablePlaceOnGrid.clear();
    Grid* grid = Grid::instance.Get();
    if (!grid)
        return m_avaliablePlaceOnGrid;
    const int blocks = BlockCount();
    const int columns = grid->Columns();
    const int rows = grid->Rows();
    for (int x = 0; x < columns; ++x)
    {
        for (int y = 0; y < rows; ++y)
        {
            if (IsBlocked(*grid, x, y))
                continue;
            for (const Shape& shape : Shapes)
            {
                m_avaliablePlaceOnGrid.clear();
                for (const Vec2Int p : shape.m_points)
                {
                    const int px = x + p.x;
                    const int py = y + p.y;
                    // The anchor itself was checked above; the scan of one board needs
                    // its speed (the end-of-game test runs it for two figures per move).
                    const bool isAnchor = p.x == 0 && p.y == 0;
                    if (!isAnchor && (px < 0 || px >= columns || py < 0 || py >= rows ||
                                      IsBlocked(*grid, px, py)))
                        break;
                    m_avaliablePlaceOnGrid.push_back(
                        {static_cast<float>(px), static_cast<float>(py)});
                }
                if (static_cast<int>(m_avaliablePlaceOnGrid.size()) == blocks)
                    return m_avaliablePlaceOnGrid;
            }
        }
    }
    // The last failed shape may have left points behind, and callers read the length as the
    // answer.
    m_avaliablePlaceOnGrid.clear();
    return m_avaliablePlaceOnGrid;
}

void Figure::OnEnable()
{
    LoadShapes();
}

void Figure::Start()
{
    transform().SetLocalScale(m_nextFigureScaleFactor);
}

void Figure::OnDestroy()
{
    // The ghost is an object of its own and not a child, so it would outlive the figure.
    if (auto* ghost = backlightFigure.Get())
        Destroy(ghost->gameObject());
}

void Figure::ScaleTowards(Vec2 target)
{
    // The clamp keeps a long frame from overshooting: 1/60 s gives a share of 0.25, while 0.1 s
    // would give 1.5 and is cut to 1.
    const float t = std::clamp(Time::DeltaTime() * kScaleSpeed, 0.0f, 1.0f);
    transform().SetLocalScale(Lerp(transform().LocalScale(), target, t));
}

bool Figure::IsPressOnMe() const
{
    const auto* box = gameObject().GetComponent<BoxCollider2D>();
    const Camera* camera = Camera::Main();
    if (!box || !box->Enabled() || !camera)
        return false;
    return box->OverlapPoint(camera->ScreenToWorldPoint(Input::PressPosition()).XY());
}

void Figure::RestAndSwitchOnTap()
{
    // A shrinking figure must not go on to MoveToRest, whose ScaleTowards would pull the scale
    // back up.
    if (m_isDrawed)
        return;
    const GameController* controller = GameController::instance.Get();
    const bool playing = controller && !controller->IsPause;
    // The next figure is only shown: it never takes part in the switch.
    if (playing && FigType != FigureType::Next && Input::IsPressBegan() && IsPressOnMe())
        if (GameHeader* header = GameHeader::instance.Get())
            header->SwitchFigures();
    MoveToRest();
}

void Figure::MoveToRest()
{
    Transform& t = transform();
    const Vec3 p = t.LocalPosition();
    Vec3 next{Lerp(p.x, InactivePosition.x, kRestFraction),
              Lerp(p.y, InactivePosition.y, kRestFraction), Lerp(p.z, 0.0f, kRestFraction)};
    ScaleTowards(m_targetScale);
    const Vec3 rest{InactivePosition, 0.0f};
    const Vec3 d = next - rest;
    // The glide alone only nears the target, so the last bit is jumped. From 1 unit away 0.85 is
    // left, then 0.7225, and the snap comes on the 19th frame.
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < kSnapDistance)
        next = rest;
    t.SetLocalPosition(next);
}

void Figure::ReduceFigure()
{
    StartRoutine(ReduceFigureRoutine());
}

Routine Figure::ReduceFigureRoutine()
{
    m_isDrawed = true;
    // With the current slot free, Spawn can deal while this figure is still shrinking.
    if (GameController::CurrentFigure.Is(this))
        GameController::CurrentFigure.Reset();
    // Only x ends the loop. From scale 1 it takes about 20 frames, and the last step may leave the
    // scale slightly below zero.
    while (transform().LocalScale().x > 0.0f)
    {
        const Vec2 s = transform().LocalScale();
        transform().SetLocalScale(Vec2{s.x - kShrinkStep, s.y - kShrinkStep});
        co_await Wait::NextFrame();
    }
    Destroy(gameObject());
}

void Figure::InstantiateBacklightFigure()
{
    if (backlightFigure)
        return;
    // The ghost is the figure's blocks without the figure's behaviour and collider.
    const Transform& t = transform();
    Ref<GameObject> ghost = GameObject::Create(gameObject().Name() + "_Ghost");
    // The figure's own scale is not copied, so the small size of a slot does not carry over to the
    // ghost.
    ghost->transform().SetPosition(t.Position());
    ghost->transform().SetRotation(t.Rotation());
    for (const Transform* block : t.Children())
    {
        Ref<GameObject> copy = GameObject::Create(block->gameObject().Name(), &ghost->transform());
        copy->transform().SetLocalPosition(block->LocalPosition());
        copy->transform().SetLocalScale(block->LocalScale());
        copy->transform().SetLocalRotation(block->LocalRotation());
        if (const auto* renderer = block->gameObject().GetComponent<SpriteRenderer>())
        {
            auto& r = copy->AddComponent<SpriteRenderer>(*renderer);
            if (m_ghostSprite)
                r.sprite = m_ghostSprite;
        }
    }
    auto& backlight = ghost->AddComponent<BacklightFigure>();
    backlightFigure = backlight.RefAs<BacklightFigure>();
}

} // namespace bv
