/*
 * Reads tag and name from the owning object, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

const std::string& Component::tag() const { return gameObject->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject->tag == t; }
const std::string& Component::name() const { return gameObject->name; }
