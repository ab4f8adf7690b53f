#pragma once
// The view of one dot of the board: its picture, its touch target, and which of its four lines
// are drawn. Once all four are drawn the dot stops answering touches: nothing can start there.
#include <cstdint>
#include <optional>

#include "board/DotModel.h"
#include "engine/Component.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/SpriteRenderer.h"

class DotPresenter final : public Component {
public:
    // A set of bits: the drawn lines that end at the dot. Up is toward the next row (y + 1),
    // Right toward the next column (x + 1).
    enum ConnectedDirectionEnum : int32_t { None = 0, Left = 1, Up = 2, Right = 4, Down = 8 };

    // Editor-set.
    SpriteRenderer* spriteRenderer = nullptr;
    BoxCollider2D* bordCollider2D = nullptr;

    [[nodiscard]] SpriteRenderer* GetSpriteRenderer() const { return spriteRenderer; }

    [[nodiscard]] int32_t LineConnected() const { return lineConnected; }
    // Exactly four switches the collider off (only an inner dot gets there).
    void SetLineConnected(int32_t value);

    [[nodiscard]] int32_t Connections() const { return connectedDirectionEnum; }
    void SetConnections(int32_t value) { connectedDirectionEnum = value; }
    void AddConnection(ConnectedDirectionEnum direction) { connectedDirectionEnum |= direction; }

    std::optional<DotModel> dotModel;

private:
    int32_t lineConnected = 0;
    int32_t connectedDirectionEnum = None;
};
