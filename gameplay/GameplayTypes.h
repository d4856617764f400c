#pragma once
// Registers every type of the game (gameplay, interface, shell) with the reflection, so that
// scene files can name them. The program calls it once at start-up; tests in their fixture.
void RegisterGameTypes();
