// Registers the component types the shipped battle templates name (engine layers, framework and
// battle), once per process.
#pragma once

namespace battle_test {
void RegisterTemplateTypes();
}
