// Start and stop of the backend a program links (each backend library defines these).
#pragma once
#include <memory>
#include <string>

#include "ui/Backend.h"

namespace ui {

// Connects to the display; on failure returns null and a message such as
// "cannot open display :5".
std::unique_ptr<Backend> StartBackend(int& argc, char**& argv, std::string& error);
// Closes every window still open and shuts the toolkit down.
void StopBackend(Backend& backend);

}  // namespace ui
