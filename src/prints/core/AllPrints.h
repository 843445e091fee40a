#pragma once
// Registers every print of the program with the report engine's registry
// (reports/engine/core/PrintRegistry.h). A subsystem with prints offers a RegisterPrints()
// in its core and gets one line here. Calling it again registers the same set again.
void RegisterAllPrints();
