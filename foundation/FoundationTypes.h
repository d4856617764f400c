#pragma once
// Registers the foundation's reflected types (PoolManager, EventManager, the LinkSettings
// asset) for scene files, the resource loader and the automation driver.
void RegisterFoundationTypes();
