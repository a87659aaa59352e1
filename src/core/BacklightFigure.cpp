/*
 * Previews a drop with two sets of objects: the blocks, which are this object's children, and a
 * pool of lights under a separate object. The rounded block positions go to the grid, the cells it
 * returns are kept in m_litCells, and SetLights brings the pool in line with that list. OnDisable
 * empties the list and switches the pool off.
 */
#include "core/BacklightFigure.h"

#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

namespace bv
{

const std::vector<Vec2>& BacklightFigure::GetBlockPositions()
{
    const auto& blocks = transform().Children();
    myBlockPositions.resize(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        myBlockPositions[i] = Grid::RoundVec2(blocks[i]->Position().XY());
    return myBlockPositions;
}

void BacklightFigure::SetBlockLayerWithAlfa(const std::string& layer, float alpha, int order)
{
    for (const Transform* block : transform().Children())
    {
        if (auto* renderer = block->gameObject().GetComponent<SpriteRenderer>())
        {
            renderer->color = Color::White().WithAlpha(alpha);
            renderer->sortingLayer = layer;
            renderer->sortingOrder = order;
        }
    }
}

void BacklightFigure::LightLinesToClear(const Grid* grid, const std::shared_ptr<Sprite>& picture,
                                        const std::string& layer, float alpha)
{
    // Emptied first, so that without a board or while hidden SetLights gets no cells and switches
    // off the lights of the last call.
    m_litCells.clear();
    if (grid && IsShown())
        m_litCells = grid->CellsClearedBy(GetBlockPositions());
    SetLights(grid, picture, layer, alpha);
}

void BacklightFigure::SetLights(const Grid* grid, std::shared_ptr<Sprite> picture,
                                const std::string& layer, float alpha)
{
    if (m_litCells.empty() && !m_lights)
        return;
    // Created without the ghost as parent: GetBlockPositions takes each child of the ghost for a
    // block, so lights there would be counted too. OnDestroy therefore has to remove this object
    // itself.
    if (!m_lights)
        m_lights = GameObject::Create(gameObject().Name() + "_Lights");
    // Without a given picture the first block sprite found is used; once it is set, the remaining
    // blocks are passed over.
    for (const Transform* block : transform().Children())
        if (const auto* renderer = block->gameObject().GetComponent<SpriteRenderer>();
            renderer && !picture)
            picture = renderer->sprite;
    Transform& lights = m_lights->transform();
    // The pool grows but does not shrink: after 20 lit cells, a call with 10 leaves lights 10 to
    // 19 inactive for later use.
    while (lights.Children().size() < m_litCells.size())
        GameObject::Create("Light", &lights)->AddComponent<SpriteRenderer>();
    const auto& children = lights.Children();
    for (size_t i = 0; i < children.size(); ++i)
    {
        GameObject& light = children[i]->gameObject();
        const GridCell* cell = i < m_litCells.size() && grid
                                   ? grid->GetCell(m_litCells[i].x, m_litCells[i].y)
                                   : nullptr;
        light.SetActive(cell != nullptr);
        if (!cell)
            continue;
        light.transform().SetPosition(Vec3(cell->transform().Position().XY(), 0.0f));
        if (auto* renderer = light.GetComponent<SpriteRenderer>())
        {
            renderer->sprite = picture;
            renderer->color = Color::White().WithAlpha(alpha);
            renderer->sortingLayer = layer;
        }
    }
}

void BacklightFigure::OnDisable()
{
    // A hidden ghost lights nothing.
    m_litCells.clear();
    if (m_lights)
        for (Transform* light : m_lights->transform().Children())
            light->gameObject().SetActive(false);
}

void BacklightFigure::OnDestroy()
{
    if (m_lights)
        Destroy(m_lights);
}

void BacklightFigure::Show(bool visible)
{
    if (gameObject().ActiveSelf() != visible)
        gameObject().SetActive(visible);
}

bool BacklightFigure::IsShown() const
{
    return gameObject().ActiveSelf();
}

void BacklightFigure::Start()
{
    for (Transform* block : transform().Children())
        block->SetLocalRotation(0.0f);
}

} // namespace bv
