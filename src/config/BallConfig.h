#pragma once
#include <string>

namespace quarzo {

// One ball skin of the store.
struct BallConfig {
    int id = 0;         // ball skin id, from 1
    std::string image;  // sprite name: the store loads "Ball/" + image
    int price = 0;      // coins
};

}  // namespace quarzo
