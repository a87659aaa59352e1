#pragma once
// The engine fixture with the run-state the game runs with: emptied, then wired as the app
// wires it, so that a test starts from the real services and replaces only those it watches.
// Afterwards the run-state, the running task, the menu's first tab, the launch's first scene,
// the online settings, the configuration and the language are put back, so no test leaks into
// the next. The device's language reads as English.
// Every fixture of a test that runs game code derives from it.
#include "support/EngineFixture.h"

namespace bv::test
{

class GameTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace bv::test
