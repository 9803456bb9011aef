/*
 * Window placement does nothing here; the primary screen reports a size of 0 by 0.
 */
#include "platform/WindowPlacementService.h"

namespace platform {

void ReadWindowPlacement(WindowHandle, WindowPlacementRecord&) {}
void WriteWindowPlacement(WindowHandle, const WindowPlacementRecord&) {}
void PrimaryScreenSize(std::int32_t& width, std::int32_t& height) { width = height = 0; }

}  // namespace platform
