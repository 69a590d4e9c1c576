#pragma once
// The rising and falling colours of the market windows and their coloured arrow pictures:
// the two colours come from themes.ini ([TradeTicker] NPC and NNC) of the configuration
// folder; an arrow drawn black on white is repainted in one of them and copied onto another
// picture with white as the transparent colour.

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

namespace Transparent {

// 0x00BBGGRR; 0 until first read.
uint32_t& UpArrowColor();
uint32_t& DownArrowColor();

// Blue and red when the file, the section or a key is missing or empty. A value that is no
// number is reported as an error and keeps the colour it had (a bad NPC leaves NNC unread).
void ReadIniFile_ArrowColor();

// Fills the arrow round the picture's centre, up to the white around it, with the colour.
void FillUpArrowPicture(QImage& picture);
void FillDownArrowPicture(QImage& picture);

// Copies the source's (0, 0, width, height) to (x, y) of the destination, leaving the
// destination as it is wherever the source has the transparent colour (0x00BBGGRR).
void BlitTransparent(QImage& destination, const QImage& source, int16_t x, int16_t y, int16_t width,
                     int16_t height, uint32_t transparentColour);

// Repaints the source arrow and puts it on the cleared (white) target; the index panel's two
// labels then take the colour.
void SetUpArrowPictureColor(QImage& target, QImage& source);
void SetDownArrowPictureColor(QImage& target, QImage& source);

// Reads the colours, repaints both arrows and leaves them in the list: up first, then down.
void LoadArrowImages(std::vector<QImage>& imageList, QImage& up, QImage& down);

// What the two-index panel does with the colour of its labels; installed by the panel.
void SetIndexLabelColourHook(std::function<void(uint32_t colour)> hook);

}  // namespace Transparent
