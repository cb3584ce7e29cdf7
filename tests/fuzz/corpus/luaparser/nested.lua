for i = 1, 2 do for j = 1, 2 do if j == 2 then break 2 end local f = function() return i + j end end end
local a, b = 1, 2; a, b = b, a
if a < b then print(a) elseif a == b then print(b) else print(a and b or nil) end
