#pragma once

#include "analysis/Tiles.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

// Text made once and copied at a fixed size: a copy writes its whole piece,
// and what it writes past the text is written over by what follows.

// A piece of at most 31 bytes, copied as its 32; its last byte is its size.
using Piece = std::array<char, 32>;

constexpr Piece PieceOf(std::string_view a, std::string_view b = {}, std::string_view c = {})
{
    Piece piece {};
    std::size_t size = 0;
    for (const std::string_view part : { a, b, c })
        for (const char ch : part)
            piece[size++] = ch;
    piece.back() = static_cast<char>(size);
    return piece;
}

inline char* PutPiece(char* at, const Piece& piece)
{
    std::memcpy(at, piece.data(), sizeof piece);
    return at + static_cast<unsigned char>(piece.back());
}

template <std::size_t N>
char* PutFixed(char* at, std::string_view text)
{
    std::memcpy(at, text.data(), N);
    return at + N;
}

// `head`, the number, `tail`, for each number below N (at most 999).
template <std::size_t N>
constexpr std::array<Piece, N> PiecesByNumber(std::string_view head, std::string_view tail)
{
    static_assert(N <= 1000);
    std::array<Piece, N> pieces {};
    for (std::size_t n = 0; n < N; ++n) {
        char digits[3] = {};
        std::size_t size = 0;
        if (n >= 100)
            digits[size++] = static_cast<char>('0' + n / 100);
        if (n >= 10)
            digits[size++] = static_cast<char>('0' + n / 10 % 10);
        digits[size++] = static_cast<char>('0' + n % 10);
        pieces[n] = PieceOf(head, std::string_view(digits, size), tail);
    }
    return pieces;
}

// `head`, the kind's name (in quotes where `quoted`), `tail`, for each kind,
// and last `none`, the piece for no kind.
constexpr std::array<Piece, kTileKinds + 1> PiecesByKind(std::string_view head, std::string_view tail, bool quoted, const Piece& none)
{
    std::array<Piece, kTileKinds + 1> pieces {};
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        char name[4] = { '"', 0, 0, '"' };
        WriteTileName(name + 1, k);
        const std::string_view text = quoted ? std::string_view(name, 4) : std::string_view(name + 1, 2);
        pieces[static_cast<std::size_t>(k)] = PieceOf(head, text, tail);
    }
    pieces[kTileKinds] = none;
    return pieces;
}
