#include "pictures.h"
namespace assets { void addMenuPictures(PictureList&) {} void addStoryPictures(PictureList&) {} }
