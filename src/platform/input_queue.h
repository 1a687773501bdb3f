// A host's input waiting for the game: a ring of fixed size, so that nothing is allocated once
// the game runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host.h"

namespace zanthe {

template <int N>
struct InputQueue {
  HostInput items[static_cast<size_t>(N)];
  int head = 0;
  int count = 0;
};

// Adds at the end; a full queue drops what comes.
template <int N>
void PushBack(InputQueue<N>& queue, const HostInput& input) {
  if (queue.count == N) return;
  queue.items[(queue.head + queue.count) % N] = input;
  ++queue.count;
}

// Adds in front, for what must reach the game first; a full queue drops its last.
template <int N>
void PushFront(InputQueue<N>& queue, const HostInput& input) {
  if (queue.count == N) --queue.count;
  queue.head = (queue.head + N - 1) % N;
  queue.items[queue.head] = input;
  ++queue.count;
}

// The input added last, to be merged with the next; null when the queue is empty.
template <int N>
HostInput* LastQueued(InputQueue<N>& queue) {
  if (queue.count == 0) return nullptr;
  return &queue.items[(queue.head + queue.count - 1) % N];
}

// The pointer's buttons held and its cell, as a mouse input (not motion).
inline HostInput MouseInput(uint8_t buttons, int row, int col) {
  HostInput input;
  input.kind = HostInput::kMouse;
  input.buttons = buttons;
  input.row = static_cast<uint8_t>(row);
  input.col = static_cast<uint8_t>(col);
  return input;
}

// Adds a mouse input at the end. A burst of motion only needs its last position: motion with
// the same buttons as the motion queued last replaces it.
template <int N>
void PushMouse(InputQueue<N>& queue, const HostInput& input) {
  HostInput* last = LastQueued(queue);
  if (input.motion && last != nullptr && last->kind == HostInput::kMouse && last->motion &&
      last->buttons == input.buttons) {
    *last = input;
    return;
  }
  PushBack(queue, input);
}

// Takes the first input; false when the queue is empty.
template <int N>
bool PopFront(InputQueue<N>& queue, HostInput& input) {
  if (queue.count == 0) return false;
  input = queue.items[queue.head];
  queue.head = (queue.head + 1) % N;
  --queue.count;
  return true;
}

}  // namespace zanthe
