/*
 * Compares the tag of whatever enters the trigger and leaves objects not tagged "Full" alone.
 */
#include "core/DeathBlocksArea.h"

#include "engine/GameObject.h"
#include "engine/Physics2D.h"

namespace bv
{

void DeathBlocksArea::OnTriggerEnter2D(Collider2D& other)
{
    GameObject& object = other.gameObject();
    if (object.CompareTag("Full"))
        Destroy(object);
}

} // namespace bv
