#pragma once
// Windows of the report engine: the preview and the designer.
