#pragma once
// The mark of every match message record: what NakamaManager.SendMatchState accepts.
struct INakamaMatchAPIMessage {};
