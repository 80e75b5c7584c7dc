# The Debian package of the game: `cpack -G DEB` in a build tree (scripts/package does it for the release
# build) makes zantic_VERSION_ARCH.deb, which installs under /usr. Its dependencies are those of the
# shared libraries the game links, as dpkg-shlibdeps finds them.
set(CPACK_PACKAGE_NAME zantic)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zantic developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "balls-and-bricks arcade game")
set(CPACK_PACKAGE_DESCRIPTION "Rows of numbered bricks come down the field one row a turn. Pull back like a
slingshot, let go, and a volley of balls bounces off the walls and the bricks; every hit takes a point
from a brick, and a brick at zero breaks. When a brick reaches the ground line the game is over.")
set(CPACK_PACKAGE_CONTACT "The Zantic developers <zantic@zantic.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The menu entry is written for the prefix the package installs under, not for the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Korean and Japanese texts are drawn with the system's CJK font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
