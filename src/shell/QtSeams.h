#pragma once
// The interactive services of a real run: message boxes, file dialogs.
namespace zorva {
void installInteractiveSeams();
}
